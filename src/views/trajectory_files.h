#pragma once
// "Sauver la trajectoire" and "Ouvrir une trajectoire".
#include "analysis/points.h"
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace views {

class TrajectoryFiles {
public:
  struct Hooks {
    // The calibration boxes of the trajectory view: the time step and the standard length.
    QLineEdit &tautxt;
    QLineEdit &longetalontxt;
    // Draws a mark of the list on the marking layer and on the trajectory picture.
    std::function<void(const analysis::Box &)> drawMark;
    // The point-erasing window's list: emptied, then each point read listed.
    std::function<void()> clearPoints;
    std::function<void(int n, int x, int y)> listPoint;
  };

  // Builds the group "Trajectoires" with its two file commands on page, and binds them.
  TrajectoryFiles(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page, Hooks hooks);

  void Button7Click(); // "Sauver la trajectoire"
  void Button8Click(); // "Ouvrir une trajectoire"

  QGroupBox *GroupBox5 = nullptr;
  QPushButton *Button8 = nullptr, *Button7 = nullptr;

private:
  void drawList();
  void listPoints();

  analysis::AnalysisState &st_;
  forms::Dialogs &dialogs_;
  Hooks hooks_;
};

} // namespace views
