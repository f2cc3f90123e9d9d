#include "app/tform1.h"

#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/wrapped_button.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>

TForm1 *Form1 = nullptr;

QString programFolder(const QString &programPath) {
  const int cut = programPath.lastIndexOf('/');
  return programPath.left(cut + 1);
}

TForm1 *createForm1(forms::Dialogs &dialogs, const QString &programPath) {
  auto *form = new TForm1(dialogs, programPath);
  Form1 = form;
  form->FormCreate();
  return form;
}

namespace {

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
  auto *b = new QPushButton(caption, parent);
  b->setGeometry(x, y, w, h);
  return b;
}

// A button whose caption wraps on two lines, as the narrow command columns need.
QPushButton *wrappedButton(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
  auto *b = new forms::WrappedButton(caption, parent);
  b->setGeometry(x, y, w, h);
  return b;
}

QLabel *label(QWidget *parent, const QString &caption, int x, int y) {
  auto *l = new QLabel(caption, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

QFrame *separator(QWidget *parent, int x, int y) {
  auto *f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Raised);
  f->setGeometry(x, y, 101, 2);
  return f;
}

QLineEdit *edit(QWidget *parent, const QString &text, int x, int y, int w, int h) {
  auto *e = new QLineEdit(text, parent);
  e->setGeometry(x, y, w, h);
  return e;
}

QFont boldFont(QFont f, int pixelSize = 0) {
  f.setBold(true);
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  return f;
}

} // namespace

TForm1::TForm1(forms::Dialogs &dialogs, const QString &programPath)
    : dialogs_(dialogs), programPath_(programPath) {
  setWindowTitle(QStringLiteral("Enregistrement de mouvement"));
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  setFont(f);
  // Outer size 826 x 604 with the usual frame, centred on the desktop.
  resize(818, 577);
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.x() + (desktop.width() - 826) / 2, desktop.y() + (desktop.height() - 604) / 2);
  }

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1, 1);
  bar = new forms::StatusBar(this, {200, 50});
  bar->setFixedHeight(21);
  layout->addWidget(bar);
  bar->setPanelText(0, QStringLiteral("Fichier"));
  bar->setPanelText(1, QStringLiteral("Image n:"));

  auto addTab = [this](const QString &caption) {
    auto *page = new QWidget(PageControl1);
    PageControl1->addTab(page, caption);
    return page;
  };
  TabSheet1 = addTab(QStringLiteral("Traiter un film"));
  TabSheet2 = addTab(QStringLiteral("Trajectoire"));
  TabSheet3 = addTab(QStringLiteral("Tableau de valeurs"));
  TabSheet5 = addTab(QStringLiteral("Graphique"));
  TabSheet4 = addTab(QStringLiteral("Réglages"));
  TabSheet6 = addTab(QStringLiteral("Acquisition d'un film"));

  buildFilmTab();
  buildTrajectoryTab();
  buildTableTab();
  buildChartTab();
  buildSettingsTab();
  buildAcquisitionTab();
  PageControl1->setCurrentIndex(0);
  bindHandlers();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::buildFilmTab() {
  Panel1 = new QFrame(TabSheet1);
  Panel1->setGeometry(0, 0, 642, 482);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Image1 = new forms::ImageBox(Panel1);
  Image1->setGeometry(1, 1, 640, 480);
  Image1->setProportional(true);
  pic = new forms::ImageBox(Panel1);
  pic->setGeometry(1, 1, 640, 480);
  pic->setCursor(Qt::CrossCursor);
  cercle = new forms::Shape(Panel1, Qt::black, QColor(255, 0, 0));
  cercle->resize(4, 4);
  rectangle = new forms::Shape(Panel1, QColor(255, 0, 0), std::nullopt);
  rectangle->resize(10, 10);

  Panel2 = new QFrame(TabSheet1);
  Panel2->setGeometry(644, 0, 121, 482);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Button2 = button(Panel2, QStringLiteral("Ouvrir un film"), 11, 7, 100, 30);
  Button2->setFont(boldFont(font()));
  Button3 = button(Panel2, QStringLiteral("<"), 12, 46, 41, 36);
  Button4 = button(Panel2, QStringLiteral(">"), 69, 46, 41, 36);
  Button3->setFont(boldFont(font(), 19));
  Button4->setFont(boldFont(font(), 19));
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  comopenimage = button(Panel2, QStringLiteral("Ouvrir une image"), 12, 98, 100, 30);
  Bevel2 = separator(Panel2, 9, 143);
  Button1 = wrappedButton(Panel2, QStringLiteral("Sauve l'image en cours"), 9, 163, 100, 30);
  Button6 =
      wrappedButton(Panel2, QStringLiteral("Sauve toutes les images du film"), 9, 199, 100, 30);
  progbar = new QProgressBar(Panel2);
  progbar->setGeometry(9, 233, 100, 18);
  progbar->setMinimum(0);
  progbar->setValue(0);
  progbar->setTextVisible(false);
  Bevel3 = separator(Panel2, 9, 265);
  comrestart = button(Panel2, QStringLiteral("Recommencer"), 8, 278, 100, 30);
  comefface = new forms::SpeedButton(Panel2, 1, true);
  comefface->setCaption(QStringLiteral("Effaçage points"));
  comefface->setGeometry(8, 310, 100, 30);
  cometalon = new forms::SpeedButton(Panel2, 1, true);
  cometalon->setCaption(QStringLiteral("Etalonnage"));
  cometalon->setGeometry(8, 345, 100, 30);
  Bevel4 = separator(Panel2, 9, 386);
  Button9 = wrappedButton(Panel2, QStringLiteral("Imprimer la trajectoire"), 8, 397, 100, 30);
  Label9 = label(Panel2, QStringLiteral("Titre"), 48, 433);
  etiktitre2 = edit(Panel2, QString(), 8, 449, 100, 21);
}

void TForm1::buildTrajectoryTab() {
  ScrollBox1 = new QFrame(TabSheet2);
  ScrollBox1->setGeometry(0, 0, 642, 482);
  ScrollBox1->setFrameStyle(QFrame::Box | QFrame::Plain);
  pic2 = new forms::ImageBox(ScrollBox1);
  pic2->setGeometry(2, 2, 638, 478);
  pic2->setCursor(Qt::UpArrowCursor);
  axey = new forms::Shape(ScrollBox1, Qt::blue, std::nullopt);
  axey->setGeometry(2, 2, 1, 480);
  axex = new forms::Shape(ScrollBox1, Qt::blue, std::nullopt);
  axex->setGeometry(2, 2, 640, 1);
  auto signButton = [this](const QString &caption, int x, int y, int px, QColor colour) {
    auto *b = new forms::SpeedButton(ScrollBox1, 0, true);
    b->setCaption(caption);
    b->setGeometry(x + 2, y + 2, 26, 24);
    QFont bf(QStringLiteral("Liberation Sans"));
    bf.setBold(true);
    bf.setPixelSize(px);
    b->setFont(bf);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
    return b;
  };
  xgauche = signButton(QStringLiteral("-"), 2, 453, 16, Qt::blue);
  xdroit = signButton(QStringLiteral("+"), 584, 453, 13, Qt::blue);
  comorigine = new forms::SpeedButton(ScrollBox1, 1, true);
  comorigine->setCaption(QStringLiteral("Origine axes"));
  comorigine->setGeometry(280, 462, 74, 17);
  yhaut = signButton(QStringLiteral("-"), 611, 1, 16, QColor(0, 0, 128));
  ybas = signButton(QStringLiteral("+"), 611, 429, 13, QColor(0, 0, 128));

  Label7 = new QLabel(QStringLiteral("Faire un click droit sur le 1er point de la trajectoire"),
                      TabSheet2);
  Label7->setGeometry(662, 127, 87, 52);
  Label7->setWordWrap(true);
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setFont(boldFont(font()));
  Label7->setStyleSheet(QStringLiteral("color: red"));

  GroupBox1 = new QGroupBox(QStringLiteral("Etalonnage"), TabSheet2);
  GroupBox1->setGeometry(646, 1, 119, 118);
  GroupBox1->setStyleSheet(QStringLiteral("QGroupBox, QLabel { color: navy }"));
  label(GroupBox1, QStringLiteral("τ"), 31, 36);
  tautxt = edit(GroupBox1, QStringLiteral("40"), 46, 34, 34, 21);
  label(GroupBox1, QStringLiteral("ms"), 88, 39);
  auto *l6 = new QLabel(QStringLiteral("Long. étalon"), GroupBox1);
  l6->setGeometry(6, 66, 40, 30);
  l6->setWordWrap(true);
  l6->setAlignment(Qt::AlignCenter);
  longetalontxt = edit(GroupBox1, QStringLiteral("1"), 46, 73, 36, 21);
  label(GroupBox1, QStringLiteral("cm"), 94, 78);

  GroupBox5 = new QGroupBox(QStringLiteral("Trajectoires"), TabSheet2);
  GroupBox5->setGeometry(646, 190, 119, 185);
  Button8 = wrappedButton(GroupBox5, QStringLiteral("Ouvrir une trajectoire"), 6, 18, 107, 36);
  Button7 = wrappedButton(GroupBox5, QStringLiteral("Sauver la trajectoire"), 6, 58, 107, 36);
  Button5 = wrappedButton(GroupBox5, QStringLiteral("Imprimer la trajectoire"), 6, 99, 107, 36);
  Label8 = label(GroupBox5, QStringLiteral("Titre"), 48, 138);
  etiktitre = edit(GroupBox5, QString(), 6, 153, 107, 21);
}

void TForm1::buildTableTab() {
  gril = new forms::StringGrid(TabSheet3, 11, 201, 67);
  gril->setGeometry(0, 7, 769, 417);
  Panel3 = new QFrame(TabSheet3);
  Panel3->setGeometry(8, 442, 232, 46);
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  comcalc = wrappedButton(Panel3, QStringLiteral("Remplissage du tableau"), 4, 4, 105, 36);
  comXL = wrappedButton(Panel3, QStringLiteral("Passer les valeurs à Excel"), 118, 4, 105, 36);
}

void TForm1::buildChartTab() {
  auto *chart = new QChart();
  chart->legend()->hide();
  Series1 = new QScatterSeries(chart);
  Series1->setColor(Qt::red); // blue from the first refresh
  chart->addSeries(Series1);
  chart->createDefaultAxes();
  Chart1 = new QChartView(chart, TabSheet5);
  Chart1->setGeometry(4, 2, 753, 428);

  GroupBox8 = new QGroupBox(QStringLiteral("Choix des axes à afficher"), TabSheet5);
  GroupBox8->setGeometry(5, 430, 753, 60);
  const int place[11][3] = {{0, 0, 0},     {13, 26, 59},  {88, 16, 57},  {88, 36, 51},
                            {152, 26, 57}, {226, 16, 57}, {226, 36, 61}, {291, 26, 61},
                            {370, 16, 61}, {370, 36, 61}, {430, 26, 61}};
  QFont small = font();
  small.setPixelSize(10);
  for (int k = 1; k <= 10; ++k) {
    ch[k] = new QCheckBox(GroupBox8);
    ch[k]->setFont(small);
    ch[k]->setGeometry(place[k][0], place[k][1], place[k][2], 16);
  }
  ch[1]->setChecked(true);
  ch[5]->setChecked(true);
  auto *bevel1 = new QFrame(GroupBox8);
  bevel1->setFrameShape(QFrame::VLine);
  bevel1->setGeometry(497, 11, 7, 46);
  comactu = wrappedButton(GroupBox8, QStringLiteral("Actualiser le graphique"), 514, 14, 105, 36);
  comprint = button(GroupBox8, QStringLiteral("Imprimer"), 633, 10, 105, 21);
  graftitre = edit(GroupBox8, QString(), 625, 34, 122, 21);
}

void TForm1::buildSettingsTab() {
  GroupBox9 = new QGroupBox(QStringLiteral("Propriétés de l'écran"), TabSheet4);
  GroupBox9->setGeometry(12, 17, 262, 271);
  auto screenLabel = [this](int y) {
    auto *l = new QLabel(GroupBox9);
    l->setGeometry(63, y, 150, 13);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: rgb(0, 128, 128)"));
    return l;
  };
  Label13 = screenLabel(26);
  Label11 = screenLabel(48);
  Label12 = screenLabel(70);
}

void TForm1::buildAcquisitionTab() {
  Camera1 = new QFrame(TabSheet6);
  Camera1->setGeometry(0, 0, 810, 528);
  Camera1->setStyleSheet(QStringLiteral("background-color: rgb(192, 220, 192)"));
  GroupBox2 = new QGroupBox(TabSheet6);
  GroupBox2->setGeometry(699, 5, 106, 93);
  GroupBox10 = new QGroupBox(TabSheet6);
  GroupBox10->setGeometry(695, 97, 112, 417);
}

void TForm1::FormCreate() {
  st.sensx = 1;
  st.sensy = 1;
  st.origx = 0;
  st.origy = 0;
  dossierprog = programFolder(programPath_);
  hideMarkers();
  prepareLayer();
}

// A box that already holds the text is left alone, so one edit makes exactly one copy.
void TForm1::onetikchg() {
  if (etiktitre2->text() != etiktitre->text()) etiktitre2->setText(etiktitre->text());
}

void TForm1::onetik2chg() {
  if (etiktitre->text() != etiktitre2->text()) etiktitre->setText(etiktitre2->text());
}

void TForm1::onformclose() {}

void TForm1::ontab2change() {}

void TForm1::onimage1move() {}

void TForm1::closeEvent(QCloseEvent *event) {
  onformclose();
  event->accept();
  emit closed();
}

bool TForm1::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    forms::runGuarded(dialogs_, [this] { onformactivate(); });
  return QWidget::event(e);
}
