#pragma once
// The marking layer over the frame: point and calibration clicks, "Recommencer", and the two
// markers with which the point-erasing window frames a point.
#include "analysis/points.h"
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

#include <Qt>
#include <functional>

class QFrame;
class QPushButton;

namespace forms {
class Canvas;
class ImageBox;
class Shape;
class SpeedButton;
} // namespace forms

namespace views {

class MarkingLayer {
public:
  struct Hooks {
    std::function<void(int n, int x, int y)> pointStored; // a click stored the point in slot n
    std::function<void()> restarted;                      // "Recommencer" emptied the list
  };

  // Builds pic and the markers over the frame in framePanel, "Recommencer" and "Etalonnage" in
  // commandPanel, and binds them.
  MarkingLayer(analysis::AnalysisState &st, forms::Dialogs &dialogs, QFrame *framePanel,
               QFrame *commandPanel, Hooks hooks);

  void hideMarkers();
  // The creation step: the layer's white picture, white being its transparent colour.
  void prepareLayer();
  void onpicdown(Qt::MouseButtons shift, int x, int y);
  void comrestartClick();

  // Frames the point (x, y): the small square on it, the larger one around it.
  void showMarkers(qint32 x, qint32 y);
  forms::Canvas &canvas();
  // A black ring in the mark's box.
  void drawMark(const analysis::Box &box);

  forms::ImageBox *pic = nullptr;
  forms::Shape *cercle = nullptr;
  forms::Shape *rectangle = nullptr;
  QPushButton *comrestart = nullptr;
  forms::SpeedButton *cometalon = nullptr;

private:
  analysis::AnalysisState &st_;
  Hooks hooks_;
};

} // namespace views
