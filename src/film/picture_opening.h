#pragma once
// "Ouvrir une image": a picture file loaded into the marking layer, where clicks mark points on
// it as over a film frame.
#include "film/film_state.h"
#include "platform/forms/dialogs.h"

#include <QImage>
#include <QString>

class QFrame;
class QPushButton;

namespace forms {
class ImageBox;
}

namespace film {

// What picture opening is given by the window that holds it.
struct PictureContext {
  forms::Dialogs &dialogs;
  FilmState &state;      // nomfilm takes the picture's name
  forms::ImageBox &pic;  // the marking layer, whose picture is replaced
  QPushButton &previous; // "<" and ">", disabled once a picture is shown
  QPushButton &next;
};

// The open-picture dialog's filter: every kind the picture loader knows, "All" first.
extern const QString kPictureFilter;

class PictureOpening {
public:
  // Builds "Ouvrir une image" in commandPanel and binds it.
  PictureOpening(PictureContext context, QFrame *commandPanel);

  void comopenimageClick();
  // Decodes the JPEG file named by nomfilm into the marking layer.
  void convertjpg();

  QPushButton *comopenimage = nullptr;

private:
  // The layer's new picture, its bottom-left pixel as its transparent colour.
  void showPicture(const QImage &bitmap);

  PictureContext c_;
};

} // namespace film
