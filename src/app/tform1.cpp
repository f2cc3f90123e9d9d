/*
 * Builds the main window and ties the features together. The constructor lays out the tabs, builds
 * the features in the frames those tabs provide, adds the acquisition tab and binds the window's
 * own signals last. The features share st, filmState and the dialogs, and reach one another
 * through references and callbacks handed over at construction, so the order of construction
 * matters. createForm1 sets Form1 before it runs FormCreate, which gives the shared state its
 * starting values and fills the first displays.
 */
#include "app/tform1.h"

#include "app/form_activation.h"
#include "app/table_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/error_handler.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"
#include "views/tform2.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

TForm1 *Form1 = nullptr;

// The slash is kept: "/opt/prog/app" gives "/opt/prog/". Without a slash lastIndexOf returns -1,
// so left(0) gives an empty folder.
QString programFolder(const QString &programPath) {
  const int cut = programPath.lastIndexOf('/');
  return programPath.left(cut + 1);
}

// The window has no parent, so no Qt parent deletes it. Form1 is set first so that code reached
// from FormCreate can already use it.
TForm1 *createForm1(forms::Dialogs &dialogs, const QString &programPath) {
  auto *form = new TForm1(dialogs, programPath);
  Form1 = form;
  form->FormCreate();
  return form;
}

namespace {

// Tab goes through the controls in this order.
void tabOrder(std::initializer_list<QWidget *> controls) {
  QWidget *previous = nullptr;
  for (QWidget *w : controls) {
    // Links neighbours in pairs: for A, B, C it sets A before B, then B before C.
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

} // namespace

TForm1::TForm1(forms::Dialogs &dialogs, const QString &programPath)
    : dialogs_(dialogs), programPath_(programPath) {
  setWindowTitle(QStringLiteral("Enregistrement de mouvement"));
  setFont(forms::windowFont());
  // Outer size 826 x 604 with the usual frame, centred on the desktop.
  resize(818, 577);
  // Without a primary screen the window is not moved. On a 1920 x 1080 desktop at 0, 0 it goes to
  // x = (1920 - 826) / 2 = 547 and y = (1080 - 604) / 2 = 238.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.x() + (desktop.width() - 826) / 2, desktop.y() + (desktop.height() - 604) / 2);
  }
  buildTabs();
  buildFeatures();
  buildAcquisitionTab();
  // Done before bind, so choosing the first page runs none of the window's tab handlers.
  PageControl1->setCurrentIndex(0);
  bind();
}

// The feature objects are destroyed right after this body, but the tab widget is a child and goes
// later, in QWidget's destructor. A tab change sent then would reach a trajectory_ that no longer
// exists.
TForm1::~TForm1() {
  // No tab change reaches the features while the pages go.
  PageControl1->disconnect(this);
  // Form1 is cleared only if it points to this window, so destroying another instance leaves it
  // alone.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::buildTabs() {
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
  // The order of these calls is the order on screen: TabSheet5 gets index 3 and TabSheet4 index 4,
  // so the names do not give the index.
  TabSheet1 = addTab(QStringLiteral("Traiter un film"));
  TabSheet2 = addTab(QStringLiteral("Trajectoire"));
  TabSheet3 = addTab(QStringLiteral("Tableau de valeurs"));
  TabSheet5 = addTab(QStringLiteral("Graphique"));
  TabSheet4 = addTab(QStringLiteral("Réglages"));
  TabSheet6 = addTab(QStringLiteral("Acquisition d'un film"));

  Panel1 = new QFrame(TabSheet1);
  Panel1->setGeometry(0, 0, 642, 482);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel2 = new QFrame(TabSheet1);
  Panel2->setGeometry(644, 0, 121, 482);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3 = new QFrame(TabSheet3);
  Panel3->setGeometry(8, 442, 232, 46);
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// Each feature builds its controls in the frames it is given, in the order they are stacked.
void TForm1::buildFeatures() {
  // The callback goes through marking_, which is built next, so it must not run while film_ is
  // being constructed.
  film_ = std::make_unique<film::FilmControls>(film::FilmContext{st, dialogs_, filmState, *bar,
                                                                 dossierprog, *this,
                                                                 [this] { comrestartClick(); }},
                                               Panel1, Panel2);
  // This layer and erasing_ need each other. The hooks look erasing_ up when they run, which lets
  // the layer be built first; erasing_ then takes the finished layer by reference.
  marking_ = std::make_unique<views::MarkingLayer>(
      st, dialogs_, Panel1, Panel2,
      views::MarkingLayer::Hooks{[this](int n, int x, int y) { erasing_->listPoint(n, x, y); },
                                 [this] { erasing_->clearPoints(); }});
  erasing_ = std::make_unique<views::ErasingLink>(st, dialogs_, *marking_, Panel2);
  // Needs the picture box of marking_ and two buttons of film_, so both must exist by now.
  pictures_ = std::make_unique<film::PictureOpening>(
      film::PictureContext{dialogs_, filmState, *marking_->pic, *film_->Button3, *film_->Button4},
      Panel2);
  Bevel2 = forms::separator(Panel2, 9, 143);
  Bevel3 = forms::separator(Panel2, 9, 265);
  Bevel4 = forms::separator(Panel2, 9, 386);
  Label9 = forms::label(Panel2, QStringLiteral("Titre"), 48, 433);
  etiktitre2 = forms::edit(Panel2, QString(), 8, 449, 100, 21);
  trajectory_ = std::make_unique<views::TrajectoryView>(st, dialogs_, TabSheet2, *marking_->pic);
  // A mark drawn through this hook goes to both the film picture and the trajectory view.
  files_ = std::make_unique<views::TrajectoryFiles>(
      st, dialogs_, TabSheet2,
      views::TrajectoryFiles::Hooks{*trajectory_->tautxt, *trajectory_->longetalontxt,
                                    [this](const analysis::Box &box) {
                                      marking_->drawMark(box);
                                      trajectory_->drawMark(box);
                                    },
                                    [this] { erasing_->clearPoints(); },
                                    [this](int n, int x, int y) { erasing_->listPoint(n, x, y); }});
  QGroupBox *group = files_->GroupBox5;
  Label8 = forms::label(group, QStringLiteral("Titre"), 48, 138);
  etiktitre = forms::edit(group, QString(), 6, 153, 107, 21);

  // Holds only the form, so it can be made before the chart that it will write to.
  tableControls_ = std::make_unique<WindowTableControls>(*this);
  // The callback reaches chart_, which is built further down because it needs this table's grid.
  // It may therefore run only after construction.
  table_ = std::make_unique<views::ValuesTable>(st, dialogs_, TabSheet3, Panel3, *tableControls_,
                                                [this] {
                                                  scancol();
                                                  graf();
                                                });
  excel_ = std::make_unique<views::ExcelExport>(dialogs_, Panel3, *table_->gril, st.derligne);

  chart_ = std::make_unique<views::Chart>(st, dialogs_, TabSheet5, *table_->gril);
  printing_ = std::make_unique<views::Printing>(
      views::Printing::Context{dialogs_, *marking_->pic, *etiktitre, *chart_->Chart1}, Panel2,
      files_->GroupBox5, chart_->GroupBox8);

  const film::FilmControls &f = *film_;
  tabOrder({f.Button2, f.Button3, f.Button4, pictures_->comopenimage, f.Button1, f.Button6,
            marking_->comrestart, erasing_->comefface, marking_->cometalon, printing_->Button9,
            etiktitre2});
  QWidget::setTabOrder(printing_->Button5, etiktitre);

  screen_ = std::make_unique<ScreenTab>(dialogs_, *this, TabSheet4);
}

void TForm1::buildAcquisitionTab() {
  acquisition_ = std::make_unique<acquisition::AcquisitionTab>(
      acquisition::AcquisitionContext{dialogs_, *bar}, TabSheet6);
}

// The window's own handlers; each feature binds its controls itself.
void TForm1::bind() {
  forms::connectGuarded(etiktitre, &QLineEdit::textChanged, this, dialogs_,
                        [this] { onetikchg(); });
  forms::connectGuarded(etiktitre2, &QLineEdit::textChanged, this, dialogs_,
                        [this] { onetik2chg(); });
  forms::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, dialogs_,
                        [this] { ontab2change(); });
  // Qt runs slots in the order they were connected, so ontab2change comes before ontab2show. Being
  // separate guarded connections, an error in one does not stop the other.
  forms::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, dialogs_,
                        [this](int index) {
                          if (PageControl1->widget(index) == TabSheet2) ontab2show();
                        });
  forms::connectGuarded(film_->Image1, &forms::ImageBox::mouseMoved, this, dialogs_,
                        [this] { onimage1move(); });
  // The window is its parent and deletes it, so no pointer is kept. Form2 is read at each focus
  // change, so that form may be created later; while it is null, no window counts as the other
  // form.
  new FormActivation(
      *this, [](const QWindow *w) { return Form2 && w && Form2->windowHandle() == w; },
      [this] { forms::runGuarded(dialogs_, [this] { onformactivate(); }); });
}

// Uses acquisition_, screen_ and marking_, so it can run only after the constructor has finished.
// dossierprog must be set before it is written to Memo2.
void TForm1::FormCreate() {
  st.sensx = 1;
  st.sensy = 1;
  st.origx = 0;
  st.origy = 0;
  dossierprog = programFolder(programPath_);
  acquisition_->Memo2->appendPlainText(dossierprog);
  propscreen();
  acquisition_->ninc = 0;
  hideMarkers();
  prepareLayer();
}

// A box that already holds the text is left alone, so one edit makes exactly one copy.
void TForm1::onetikchg() {
  // setText raises textChanged in the other box, whose handler comes back here in mirror image,
  // finds equal texts and ends the chain.
  if (etiktitre2->text() != etiktitre->text()) etiktitre2->setText(etiktitre->text());
}

void TForm1::onetik2chg() {
  if (etiktitre->text() != etiktitre2->text()) etiktitre->setText(etiktitre2->text());
}

void TForm1::onformclose() {}

void TForm1::ontab2change() {}

void TForm1::onimage1move() {}

// An error in onformclose is handled by the guard, and the window still closes. Application turns
// off quitting on the last closed window, so closed() is what reports the end.
void TForm1::closeEvent(QCloseEvent *event) {
  forms::runGuarded(dialogs_, [this] { onformclose(); });
  event->accept();
  emit closed();
}
