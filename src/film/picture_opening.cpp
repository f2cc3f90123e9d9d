/*
 * Loads a picture file chosen by the user into the marking layer in place of a film frame. The
 * click handler stores the name in the shared film state, picks a decoder by extension, and both
 * decoders end in showPicture, which sets up the layer.
 */
#include "film/picture_opening.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "platform/jpeg/jpeg_image.h"
#include "platform/jpeg/picture.h"

#include <QFrame>
#include <QPushButton>

namespace film {

const QString kPictureFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"
    "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"
    "|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

PictureOpening::PictureOpening(PictureContext context, QFrame *commandPanel)
    : c_(std::move(context)) {
  comopenimage = forms::button(commandPanel, QStringLiteral("Ouvrir une image"), 12, 98, 100, 30);
  forms::connectGuarded(comopenimage, &QPushButton::clicked, comopenimage, c_.dialogs,
                        [this] { comopenimageClick(); });
}

void PictureOpening::comopenimageClick() {
  const auto chosen = c_.dialogs.openPicture({kPictureFilter, QString(), QString()});
  if (!chosen) return;
  // Set before decoding because convertjpg takes its file name from here. filmouvert is left
  // alone, so the frame commands still refer to the film.
  c_.state.nomfilm = *chosen;
  // Only ".jpg" takes this path; a ".jpeg" file goes through the general loader below.
  if (jpeg::ExtractFileExt(c_.state.nomfilm) == u".jpg") {
    convertjpg();
  } else {
    // Every other kind the loader reads comes as a bitmap too; it refuses metafiles.
    jpeg::TPicture picture;
    picture.LoadFromFile(c_.state.nomfilm);
    showPicture(picture.Bitmap());
  }
  c_.previous.setEnabled(false);
  c_.next.setEnabled(false);
}

void PictureOpening::convertjpg() {
  jpeg::TJPEGImage jpg;
  jpg.LoadFromFile(c_.state.nomfilm);
  showPicture(jpg.toBitmap());
}

void PictureOpening::showPicture(const QImage &bitmap) {
  c_.pic.setPicture(bitmap);
  // The bottom-left pixel of a picture 480 high is at (0, 479). A null picture has no pixel to
  // read, so white stands in.
  c_.pic.setTransparentColor(bitmap.isNull() ? QColor(Qt::white)
                                             : QColor(bitmap.pixel(0, bitmap.height() - 1)));
  c_.pic.canvas().resetTools();
}

} // namespace film
