#pragma once
// The "Trajectoire" tab: the marks copied from the marking layer, the trajectory line with the
// calibration distance, the axes origin and the signs of the axes, and the calibration boxes.
#include "analysis/points.h"
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

#include <Qt>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace forms {
class ImageBox;
class Shape;
class SpeedButton;
} // namespace forms

namespace views {

class TrajectoryView {
public:
  // Builds the tab's controls on page and binds them; ontab2show copies the picture of layer.
  TrajectoryView(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
                 const forms::ImageBox &layer);

  void ontab2show();
  void onpic2down(Qt::MouseButtons shift, int x, int y);
  void xgaucheClick();
  void xdroitClick();
  void yhautClick();
  void ybasClick();
  void onformactivate();

  // A black ring in the mark's box on the trajectory picture.
  void drawMark(const analysis::Box &box);

  QFrame *ScrollBox1 = nullptr;
  forms::ImageBox *pic2 = nullptr;
  forms::Shape *axey = nullptr, *axex = nullptr;
  forms::SpeedButton *xgauche = nullptr, *xdroit = nullptr, *comorigine = nullptr;
  forms::SpeedButton *yhaut = nullptr, *ybas = nullptr;
  QLabel *Label7 = nullptr;
  QGroupBox *GroupBox1 = nullptr;
  QLabel *Label6 = nullptr;
  QLineEdit *tautxt = nullptr, *longetalontxt = nullptr;

private:
  void build(QWidget *page);
  void bind();

  analysis::AnalysisState &st_;
  forms::Dialogs &dialogs_;
  const forms::ImageBox &layer_;
};

} // namespace views
