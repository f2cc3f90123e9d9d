/*
 * Builds the controls of the acquisition tab and turns their clicks into calls on Camera1. The
 * constructor creates the component first, then the two groups of commands, and connects the
 * handlers last. Nothing is copied from the edit boxes while the user types: a handler reads
 * names, folder and check box when its button is clicked, and gives the component its file name
 * before it starts the film or the still. The films' folder is taken from the text of Memo2, the
 * stills' folder straight from DirectoryListBox1. The capture dialogs are replaced for the life of
 * the tab and put back by the destructor.
 */
#include "acquisition/acquisition_tab.h"

#include "acquisition/file_names.h"
#include "acquisition/right_anchor.h"
#include "capture/camera.h"
#include "platform/avicap/capture_dialogs.h"
#include "platform/forms/controls.h"
#include "platform/forms/directory_list_box.h"
#include "platform/forms/drive_combo_box.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace acquisition {
namespace {

// The tab's width in the window description: the group boxes keep their distance from its
// right edge.
constexpr int kDesignWidth = 810;

// Blue bold 8-point captions.
void blueBold(QWidget *control) {
  control->setFont(forms::boldFont(forms::windowFont()));
  QPalette palette = control->palette();
  palette.setColor(QPalette::ButtonText, Qt::blue);
  control->setPalette(palette);
}

// Shares x, width and height with toggleButton, so both kinds line up in one column; y is relative
// to the parent group.
QPushButton *commandButton(QWidget *parent, const QString &caption, int y) {
  QPushButton *b = forms::button(parent, caption, 2, y, 100, 20);
  blueBold(b);
  return b;
}

forms::SpeedButton *toggleButton(QWidget *parent, int groupIndex, const QString &caption, int y) {
  auto *b = new forms::SpeedButton(parent, groupIndex, true);
  b->setCaption(caption);
  b->setGeometry(2, y, 100, 20);
  blueBold(b);
  return b;
}

// x is given in the design width, from which the gap to keep is derived: for GroupBox2, 810 - 699
// - 106 leaves 5 pixels, for GroupBox10, 810 - 695 - 112 leaves 3.
QGroupBox *rightGroup(QWidget *page, int x, int y, int w, int h) {
  auto *g = new QGroupBox(page);
  g->setGeometry(x, y, w, h);
  g->setAutoFillBackground(true); // opaque over the live video
  anchorTopRight(g, kDesignWidth - x - w);
  return g;
}

} // namespace

// The build functions must run before bind, which connects the controls they create.
AcquisitionTab::AcquisitionTab(AcquisitionContext context, QWidget *page)
    : c_(context), boxes_(context.dialogs) {
  // The value returned here is kept because the destructor hands it back to setCaptureDialogs.
  previousDialogs_ = avicap::setCaptureDialogs(c_.dialogs.captureDialogs());
  buildCamera(page);
  buildCommands(page);
  buildNames(page);
  // Over the component and its capture window.
  GroupBox2->raise();
  GroupBox10->raise();
  bind();
}

// camera_ is a QPointer, which becomes null when the component is deleted, so a page destroyed
// before the tab does no harm here. If the component outlives the tab, it must let go of boxes_, a
// member that ends with the tab.
AcquisitionTab::~AcquisitionTab() {
  if (camera_) camera_->SetMessages(nullptr);
  avicap::setCaptureDialogs(previousDialogs_);
}

void AcquisitionTab::buildCamera(QWidget *page) {
  Camera1 = new TCamera(page);
  camera_ = Camera1;
  Camera1->setGeometry(0, 0, 810, 528);
  Camera1->SetAlign(forms::TCustomPanel::alClient);
  Camera1->SetFichierVideo(QStringLiteral("Video.avi"));
  Camera1->SetFichierImage(QStringLiteral("Imagen.bmp"));
  // The component is given the address of a member of this object; the destructor withdraws it.
  Camera1->SetMessages(&boxes_);

  // Seen while no capture window covers the component.
  Panel4 = new QFrame(Camera1);
  Panel4->setFrameStyle(QFrame::NoFrame);
  Panel4->setAutoFillBackground(true);
  QPalette green = Panel4->palette();
  green.setColor(QPalette::Window, QColor(192, 220, 192));
  Panel4->setPalette(green);
  // The layout without margins keeps Panel4 as large as the component whenever that is resized.
  auto *fill = new QVBoxLayout(Camera1);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(Panel4);
}

// The buttons are 20 pixels high and 21 apart (7, 28, 49, 70), so the last one ends at 90 in a
// group 93 high.
void AcquisitionTab::buildCommands(QWidget *page) {
  GroupBox2 = rightGroup(page, 699, 5, 106, 93);
  comactiv = toggleButton(GroupBox2, 2, QStringLiteral("Activer caméra"), 7);
  comvid = toggleButton(GroupBox2, 1, QStringLiteral("Enregistrer"), 28);
  BitBtn1 = commandButton(GroupBox2, QStringLiteral("Capturer image"), 49);
  BitBtn2 = commandButton(GroupBox2, QStringLiteral("Capt press-pap"), 70);
}

// DirectoryListBox1 has to exist before it is passed to DriveComboBox1. Memo2 is left empty here
// and gets its text from DirectoryListBox1Change.
void AcquisitionTab::buildNames(QWidget *page) {
  GroupBox10 = rightGroup(page, 695, 97, 112, 417);
  QGroupBox *g = GroupBox10;
  comreglagevid = forms::button(g, QStringLiteral("Réglages"), 11, 12, 90, 20);
  comformat = forms::button(g, QStringLiteral("Format"), 11, 40, 90, 20);
  comselectcompress = forms::button(g, QStringLiteral("Compression"), 11, 67, 90, 20);
  Label14 = forms::label(g, QStringLiteral("Nom du fichier vidéo"), 8, 97);
  Edit1 = forms::edit(g, QStringLiteral("video"), 10, 112, 93, 21);
  Label15 = forms::label(g, QStringLiteral("Nom du fichier image"), 7, 139);
  chinc = new QCheckBox(QStringLiteral("inc."), g);
  chinc->setGeometry(10, 156, 38, 16);
  Edit2 = forms::edit(g, QStringLiteral("image"), 50, 153, 53, 21);
  DriveComboBox1 = new forms::DriveComboBox(g);
  DriveComboBox1->setGeometry(12, 179, 88, 19);
  DirectoryListBox1 = new forms::DirectoryListBox(g);
  DirectoryListBox1->setGeometry(10, 201, 89, 117);
  DirectoryListBox1->setItemHeight(16);
  DriveComboBox1->setDirList(DirectoryListBox1);
  Label16 = forms::label(g, QStringLiteral("Dossier de travail:"), 14, 322);
  Memo2 = new QPlainTextEdit(g);
  Memo2->setGeometry(9, 335, 94, 64);
  Memo2->setReadOnly(true);
  Memo2->setFont(forms::windowFont(QStringLiteral("Liberation Serif")));
}

// Edit1 and Edit2 have no connection, since their text is read at the click. Changes that the
// folder list signals before this point do not reach Memo2.
void AcquisitionTab::bind() {
  auto &d = c_.dialogs;
  forms::connectGuarded(comactiv, &forms::SpeedButton::clicked, comactiv, d,
                        [this] { comactivClick(); });
  forms::connectGuarded(comvid, &forms::SpeedButton::clicked, comvid, d, [this] { comvidClick(); });
  forms::connectGuarded(BitBtn1, &QPushButton::clicked, BitBtn1, d, [this] { BitBtn1Click(); });
  forms::connectGuarded(BitBtn2, &QPushButton::clicked, BitBtn2, d, [this] { BitBtn2Click(); });
  forms::connectGuarded(comreglagevid, &QPushButton::clicked, comreglagevid, d,
                        [this] { comreglagevidClick(); });
  forms::connectGuarded(comformat, &QPushButton::clicked, comformat, d,
                        [this] { comformatClick(); });
  forms::connectGuarded(comselectcompress, &QPushButton::clicked, comselectcompress, d,
                        [this] { comselectcompressClick(); });
  forms::connectGuarded(DirectoryListBox1, &forms::DirectoryListBox::changed, DirectoryListBox1, d,
                        [this] { DirectoryListBox1Change(); });
  forms::connectGuarded(chinc, &QCheckBox::toggled, chinc, d, [this] { chincClick(); });
}

// The caption changes before the component is called: a failed activation leaves
// "Eteindre caméra", and the next click deactivates.
void AcquisitionTab::comactivClick() {
  // down() is taken as the state after the click: down means switch on, up means switch off.
  if (comactiv->down()) {
    comactiv->setCaption(QStringLiteral("Eteindre caméra"));
    Camera1->SetActif(true);
  } else {
    comactiv->setCaption(QStringLiteral("Activer caméra"));
    Camera1->SetActif(false);
  }
}

// Films are recorded at the preview's rate.
void AcquisitionTab::comvidClick() {
  if (comvid->down()) {
    // Path and rate are set before recording starts. With "/films" in Memo2 and "video" in Edit1
    // the path is "/films/video.avi"; films carry no number, so the same texts give the same path
    // again.
    Camera1->SetFichierVideo(filmPath(Memo2->toPlainText(), Edit1->text()));
    Camera1->SetFramesCaptura(Camera1->FramesPreview());
    Camera1->IniciarGrabacion();
    // Set after the call, unlike in comactivClick: if the call throws, the caption stays
    // "Enregistrer".
    comvid->setCaption(QStringLiteral("Stopper Enreg"));
  } else {
    Camera1->DetenerGrabacion();
    comvid->setCaption(QStringLiteral("Enregistrer"));
  }
}

// With the box ticked and ninc at 0, the first still is "image1.bmp" and the next "image2.bmp".
// The counter goes up before the capture, so a capture that fails still uses up its number.
// Without the tick ninc is untouched and the name stays "image.bmp".
void AcquisitionTab::BitBtn1Click() {
  const bool numbered = chinc->isChecked();
  if (numbered) ++ninc;
  const QString name = stillName(Edit2->text(), numbered, ninc);
  Camera1->SetFichierImage(inFolder(DirectoryListBox1->Directory(), name));
  Camera1->CapturarImagen();
  // Shows the bare name, without its folder, and only once the capture call has returned.
  c_.bar.setPanelText(0, name);
}

void AcquisitionTab::BitBtn2Click() {
  Camera1->CapturarPortapapeles();
}

// The component is redrawn after the source dialog call returns; the other two dialogs need no
// such step here.
void AcquisitionTab::comreglagevidClick() {
  Camera1->DialogoFuente();
  Camera1->Refresh();
  Camera1->Paint();
}

void AcquisitionTab::comformatClick() {
  Camera1->DialogoFormato();
}

void AcquisitionTab::comselectcompressClick() {
  Camera1->DialogoCompresion();
}

void AcquisitionTab::DirectoryListBox1Change() {
  // Cleared first so that the memo holds one folder only: filmPath uses the whole text as the
  // folder, and a second line would end up inside the path.
  Memo2->clear();
  Memo2->appendPlainText(DirectoryListBox1->Directory());
}

// Bound to toggled, so ticking and unticking both restart the count: the next numbered still is
// number 1 again.
void AcquisitionTab::chincClick() {
  ninc = 0;
}

} // namespace acquisition
