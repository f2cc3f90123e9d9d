#pragma once
// The film controls of "Traiter un film": the frame shown, opening a film, stepping through it,
// saving the frame shown or every frame; and the frame reader they all read through.
#include "analysis/state.h"
#include "film/film_state.h"
#include "platform/forms/dialogs.h"

#include <QImage>
#include <QString>
#include <functional>

class QFrame;
class QProgressBar;
class QPushButton;
class QWidget;

namespace forms {
class ImageBox;
class StatusBar;
} // namespace forms

namespace film {

// What the film controls are given by the window that holds them.
struct FilmContext {
  analysis::AnalysisState &st; // opening zeroes the point count and the calibration click
  forms::Dialogs &dialogs;
  FilmState &state;
  forms::StatusBar &bar;         // panel 0: the film's name; panel 1: the frame number
  const QString &dossierprog;    // the film dialog's starting folder
  QWidget &window;               // whose device context makes the frames' bitmaps
  std::function<void()> restart; // "Recommencer", run at the end of every opening
};

class FilmControls {
public:
  // Builds Image1 in framePanel and the film commands in commandPanel, and binds them.
  FilmControls(FilmContext context, QFrame *framePanel, QFrame *commandPanel);

  // Reads frame frameNumber (from 1) of the film into target and gives the film's frame
  // count, 0 when the film cannot be read (with the reader's notice). decoded tells whether
  // target received the frame; target stays as it was otherwise.
  qint32 ImageRecup(const QString &fileName, qint32 frameNumber, QImage &target,
                    bool *decoded = nullptr);

  void Button2Click(); // "Ouvrir un film"
  void Button3Click(); // "<"
  void Button4Click(); // ">"
  void Button1Click(); // "Sauve l'image en cours"
  void Button6Click(); // "Sauve toutes les images du film"

  forms::ImageBox *Image1 = nullptr;
  QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
  QPushButton *Button1 = nullptr, *Button6 = nullptr;
  QProgressBar *progbar = nullptr;

private:
  void bind();
  // True when a film has been opened; otherwise gives the notice.
  bool filmOpened(const QString &notice);
  void showFrame();

  FilmContext c_;
};

} // namespace film
