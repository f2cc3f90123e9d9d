/*
 * Builds the film buttons, frame view and progress bar, and runs opening, stepping and saving.
 * Opening a film fills the shared state with its name, frame count and current frame, numbered
 * from 1; the other handlers work from that state and refuse to run while no film name is set.
 * ImageRecup supplies each picture, which goes either to the view or to bitmap files beside the
 * film. Saving the whole film decodes on the calling thread while a second thread writes the
 * previous frame.
 */
#include "film/film_controls.h"

#include "film/bitmap_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "platform/forms/status_bar.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <future>

namespace film {
namespace {

const QString kAviFilter = QStringLiteral("Fichiers AVI (*.avi)|*.avi");
const QString kNoFilmName = QStringLiteral("Veuillez donner le nom d'un fichier AVI ...");
const QString kFrameNotSaved = QString::fromUtf8(
    "Cette image du film n'a pas pu être lue : aucun fichier n'a été enregistré.");

} // namespace

FilmControls::FilmControls(FilmContext context, QFrame *framePanel, QFrame *commandPanel)
    : c_(std::move(context)) {
  Image1 = new forms::ImageBox(framePanel);
  Image1->setGeometry(1, 1, 640, 480);
  Image1->setProportional(true);

  const QFont font = commandPanel->font();
  Button2 = forms::button(commandPanel, QStringLiteral("Ouvrir un film"), 11, 7, 100, 30);
  Button2->setFont(forms::boldFont(font));
  Button3 = forms::button(commandPanel, QStringLiteral("<"), 12, 46, 41, 36);
  Button4 = forms::button(commandPanel, QStringLiteral(">"), 69, 46, 41, 36);
  Button3->setFont(forms::boldFont(font, 19));
  Button4->setFont(forms::boldFont(font, 19));
  // Stepping stays disabled until Button2Click has opened a film.
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  Button1 =
      forms::wrappedButton(commandPanel, QStringLiteral("Sauve l'image en cours"), 9, 163, 100, 30);
  Button6 = forms::wrappedButton(commandPanel, QStringLiteral("Sauve toutes les images du film"), 9,
                                 199, 100, 30);
  progbar = new QProgressBar(commandPanel);
  progbar->setGeometry(9, 233, 100, 18);
  progbar->setMinimum(0);
  progbar->setValue(0);
  progbar->setTextVisible(false);
  // Comes last because bind connects the buttons created above.
  bind();
}

// Each handler is connected with the dialogs object and with its own button as context, so the
// connection ends when that button is destroyed.
void FilmControls::bind() {
  auto &d = c_.dialogs;
  forms::connectGuarded(Button2, &QPushButton::clicked, Button2, d, [this] { Button2Click(); });
  forms::connectGuarded(Button3, &QPushButton::clicked, Button3, d, [this] { Button3Click(); });
  forms::connectGuarded(Button4, &QPushButton::clicked, Button4, d, [this] { Button4Click(); });
  forms::connectGuarded(Button1, &QPushButton::clicked, Button1, d, [this] { Button1Click(); });
  forms::connectGuarded(Button6, &QPushButton::clicked, Button6, d, [this] { Button6Click(); });
}

void FilmControls::Button2Click() {
  const auto chosen = c_.dialogs.openFile({kAviFilter, QStringLiteral("avi"), c_.dossierprog});
  // Cancelling leaves the current film, its counters and the displayed frame as they were.
  if (!chosen) return;
  FilmState &f = c_.state;
  c_.st.nbpt = 0;
  c_.st.netal = 0;
  f.nomfilm = *chosen;
  f.filmouvert = f.nomfilm;
  c_.bar.setPanelText(0, f.nomfilm);
  f.imagecour = 1;
  // One call both decodes frame 1 into the view and returns the number of frames, which limits
  // stepping and the save loop.
  f.nbimages = ImageRecup(f.filmouvert, 1, Image1->picture());
  Image1->update();
  c_.bar.setPanelText(1, QStringLiteral("Image n: 1 / %1").arg(f.nbimages));
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  // Called last, when the state already describes the new film; the callback is optional.
  if (c_.restart) c_.restart();
}

// Guards the handlers that need a film: with an empty name it shows the given notice and returns
// false, and the caller must then return.
bool FilmControls::filmOpened(const QString &notice) {
  if (!c_.state.filmouvert.isEmpty()) return true;
  forms::errorNotice(c_.dialogs, notice);
  return false;
}

// Decodes straight into the view's own picture, so update is needed afterwards to repaint it.
// imagecour must already be within 1 to nbimages.
void FilmControls::showFrame() {
  const FilmState &f = c_.state;
  c_.bar.setPanelText(1, QStringLiteral("Image n: %1 / %2").arg(f.imagecour).arg(f.nbimages));
  ImageRecup(f.filmouvert, f.imagecour, Image1->picture());
  Image1->update();
}

void FilmControls::Button4Click() {
  if (!filmOpened(kNoFilmName)) return;
  FilmState &f = c_.state;
  // At the last frame the number stays put and the same frame is decoded and shown again.
  if (f.imagecour < f.nbimages) ++f.imagecour;
  showFrame();
}

void FilmControls::Button3Click() {
  if (!filmOpened(kNoFilmName)) return;
  FilmState &f = c_.state;
  if (f.imagecour > 1) --f.imagecour;
  showFrame();
}

void FilmControls::Button1Click() {
  if (!filmOpened(QString::fromUtf8("Aucun film n'a été ouvert..."))) return;
  const FilmState &f = c_.state;
  bool decoded = false;
  // Decodes the current frame again instead of saving what the view holds, because only this call
  // reports through decoded whether the picture really is that frame.
  ImageRecup(f.filmouvert, f.imagecour, Image1->picture(), &decoded);
  Image1->update();
  // No frame decoded, no file written; the reader may have said nothing (no video decoder).
  if (!decoded) {
    forms::errorNotice(c_.dialogs, kFrameNotSaved);
    return;
  }
  // Frame 12 of "film.avi" is saved as "film12.bmp"; saving the whole film puts a hyphen before
  // the number, so the two kinds of file do not overwrite each other.
  const QString name = outputBase(f.filmouvert) + QString::number(f.imagecour) + ".bmp";
  saveBitmapFile(Image1->picture(), name);
  c_.dialogs.messageBox(QString::fromUtf8("L'image a été enregistrée sous:") + "\r\n\n" + name,
                        QStringLiteral("Nouveau chemin"), forms::MsgIcon::Information,
                        forms::MsgButtons::OK);
}

void FilmControls::Button6Click() {
  if (!filmOpened(kNoFilmName)) return;
  const FilmState &f = c_.state;
  const QString base = outputBase(f.filmouvert);
  // A range of 0 to 0 would show the busy indicator instead of an empty bar.
  progbar->setMaximum(std::max(f.nbimages, 1));
  QStringList skipped;
  int written = 0;
  // Frame i is written while frame i + 1 is decoded; the bar shows the frames written, and a
  // failed write ends the loop with its error before the next frame is written.
  std::future<void> writing;
  qint32 pending = 0;
  // Waits for the write in progress, if there is one, and then moves the bar to its frame. get
  // rethrows an error from the writing thread and leaves the future empty, so a second call does
  // nothing.
  auto finishWriting = [&] {
    if (!writing.valid()) return;
    writing.get();
    progbar->setValue(pending);
  };
  for (qint32 i = 1; i <= f.nbimages; ++i) {
    // A new picture for each frame: the task keeps its own reference to the pixels, so decoding
    // the next frame cannot change what is being written.
    QImage work;
    bool decoded = false;
    ImageRecup(f.filmouvert, i, work, &decoded);
    // Called after decoding, so the two overlap, and before the next write starts, so at most one
    // file is being written. With three frames, frame 2 is decoded while frame 1 is written, and
    // frame 3 while frame 2 is written. It also runs when decoding failed, which keeps the bar
    // moving in frame order.
    finishWriting();
    if (decoded) {
      const QString name = base + "-" + QString::number(i) + ".bmp";
      writing = std::async(std::launch::async, [work, name] { saveBitmapFile(work, name); });
      pending = i;
      ++written;
    } else {
      // An unreadable frame does not stop the save; its number is kept for the closing message,
      // and the bar still advances.
      skipped << QString::number(i);
      progbar->setValue(i);
    }
  }
  // The loop leaves the last write running; without this wait its error would be lost and success
  // reported too early.
  finishWriting();
  // Also reached when the film has no frames, since the loop then never runs.
  if (written == 0) {
    c_.dialogs.messageBox(QString::fromUtf8("Aucune image n'a pu être enregistrée."),
                          QStringLiteral("Attention"), forms::MsgIcon::Warning,
                          forms::MsgButtons::OK);
  } else {
    QString text =
        QString::fromUtf8("Les images ont été enregistrées sous:") + "\r\n\n" + base + "-xx.bmp";
    if (!skipped.isEmpty())
      text += "\r\n\n" + QString::fromUtf8("Images illisibles, non enregistrées: ") +
              skipped.join(", ");
    c_.dialogs.messageBox(text, QString::fromUtf8("Série d'images enregistrées"),
                          forms::MsgIcon::Information, forms::MsgButtons::OK);
  }
  progbar->setValue(0);
}

} // namespace film
