// The film controls of the first tab: opening, stepping, saving frames.
#include "app/tform1.h"

#include "film/bitmap_file.h"
#include "platform/forms/image_box.h"
#include "platform/forms/status_bar.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace {

const QString kAviFilter = QStringLiteral("Fichiers AVI (*.avi)|*.avi");

} // namespace

// A cancelled dialog changes nothing. Otherwise the point count goes back to zero and the new film
// starts at frame 1; one ImageRecup call both fills the picture and gives the frame count that
// stepping and Button6Click rely on.
void TForm1::Button2Click() {
  const auto chosen = dialogs_.openFile({kAviFilter, QStringLiteral("avi"), dossierprog});
  if (!chosen) return;
  st.nbpt = 0;
  st.netal = 0;
  nomfilm = *chosen;
  filmouvert = nomfilm;
  bar->setPanelText(0, nomfilm);
  imagecour = 1;
  nbimages = ImageRecup(filmouvert, 1, Image1->picture());
  // ImageRecup writes straight into the box's picture, so the box must be told to repaint.
  Image1->update();
  bar->setPanelText(1, QStringLiteral("Image n: 1 / %1").arg(nbimages));
  // Opening a picture file disables both stepping buttons; opening a film makes them usable again.
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  comrestartClick();
}

// True when a film has been opened; otherwise gives the notice.
static bool filmOpened(TForm1 &form, const QString &notice) {
  // Tests filmouvert rather than nomfilm, because opening a picture overwrites nomfilm and leaves
  // filmouvert alone.
  if (!form.filmouvert.isEmpty()) return true;
  forms::errorNotice(form.dialogs(), notice);
  return false;
}

static void showFrame(TForm1 &form) {
  form.bar->setPanelText(1,
                         QStringLiteral("Image n: %1 / %2").arg(form.imagecour).arg(form.nbimages));
  form.ImageRecup(form.filmouvert, form.imagecour, form.Image1->picture());
  form.Image1->update();
}

void TForm1::Button4Click() {
  if (!filmOpened(*this, QStringLiteral("Veuillez donner le nom d'un fichier AVI ..."))) return;
  // At the last frame the number stays put: at 25 of 25, frame 25 is read and shown again.
  if (imagecour < nbimages) ++imagecour;
  showFrame(*this);
}

void TForm1::Button3Click() {
  if (!filmOpened(*this, QStringLiteral("Veuillez donner le nom d'un fichier AVI ..."))) return;
  if (imagecour > 1) --imagecour;
  showFrame(*this);
}

void TForm1::Button1Click() {
  if (!filmOpened(*this, QString::fromUtf8("Aucun film n'a été ouvert..."))) return;
  bool decoded = false;
  // Reads the frame again so that the file holds frame imagecour; decoded decides whether there is
  // anything to save.
  ImageRecup(filmouvert, imagecour, Image1->picture(), &decoded);
  Image1->update();
  if (!decoded) return;
  // Frame 12 goes to the base followed by 12.bmp; Button6Click puts a hyphen before the number, so
  // the two commands use different names.
  const QString name = film::outputBase(filmouvert) + QString::number(imagecour) + ".bmp";
  film::saveBitmapFile(Image1->picture(), name);
  dialogs_.messageBox(QString::fromUtf8("L'image a été enregistrée sous:") + "\r\n\n" + name,
                      QStringLiteral("Nouveau chemin"), forms::MsgIcon::Information,
                      forms::MsgButtons::OK);
}

void TForm1::Button6Click() {
  if (!filmOpened(*this, QStringLiteral("Veuillez donner le nom d'un fichier AVI ..."))) return;
  // Frames are decoded into a separate image, so the one on display stays as it was.
  QImage work;
  const QString base = film::outputBase(filmouvert);
  // A range of 0 to 0 would show the busy indicator instead of an empty bar.
  progbar->setMaximum(std::max(nbimages, 1));
  QStringList skipped;
  int written = 0;
  for (qint32 i = 1; i <= nbimages; ++i) {
    bool decoded = false;
    ImageRecup(filmouvert, i, work, &decoded);
    // An unreadable frame does not stop the run: with 5 frames and frame 3 unreadable, written
    // ends at 4 and skipped holds "3".
    if (decoded) {
      film::saveBitmapFile(work, base + "-" + QString::number(i) + ".bmp");
      ++written;
    } else {
      skipped << QString::number(i);
    }
    progbar->setValue(i);
  }
  // Also true when nbimages is 0, as the loop then has nothing to run over.
  if (written == 0) {
    dialogs_.messageBox(QString::fromUtf8("Aucune image n'a pu être enregistrée."),
                        QStringLiteral("Attention"), forms::MsgIcon::Warning,
                        forms::MsgButtons::OK);
  } else {
    QString text =
        QString::fromUtf8("Les images ont été enregistrées sous:") + "\r\n\n" + base + "-xx.bmp";
    if (!skipped.isEmpty())
      text += "\r\n\n" + QString::fromUtf8("Images illisibles, non enregistrées: ") +
              skipped.join(", ");
    dialogs_.messageBox(text, QString::fromUtf8("Série d'images enregistrées"),
                        forms::MsgIcon::Information, forms::MsgButtons::OK);
  }
  progbar->setValue(0);
}
