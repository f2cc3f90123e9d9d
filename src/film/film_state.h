#pragma once
// The film state: the current film's name, the current frame and the frame count.
#include <QString>

namespace film {

struct FilmState {
  QString nomfilm; // the film's full name, or a picture's once one is opened for marking
  // The film opened last: the frame operations read it and name their files after it.
  QString filmouvert;
  qint32 imagecour = 0; // from 1
  qint32 nbimages = 0;
};

} // namespace film
