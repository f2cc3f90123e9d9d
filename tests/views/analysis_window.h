#pragma once
// The real main window with a point list, calibration and chart ticks set by the test.
#include "support/main_window_fixture.h"

#include "platform/forms/string_grid.h"

#include <QCheckBox>
#include <QPointF>
#include <initializer_list>
#include <vector>

class AnalysisWindowTest : public MainWindowTest {
protected:
  void setPoints(const std::vector<QPointF> &points) {
    auto &st = form1->st;
    std::fill(std::begin(st.ptx), std::end(st.ptx), 0.0f);
    std::fill(std::begin(st.pty), std::end(st.pty), 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
      st.ptx[i] = static_cast<float>(points[i].x());
      st.pty[i] = static_cast<float>(points[i].y());
    }
    st.nbpt = static_cast<int>(std::min<std::size_t>(points.size(), 199));
  }

  // Five points 8 pixels apart on one row: a steady 200 px/s at the default time step.
  void setSteadyPoints() { setPoints({{100, 50}, {108, 50}, {116, 50}, {124, 50}, {132, 50}}); }

  // A new window in its start state, with a fresh dialog log.
  void restart() {
    TearDown();
    dialogs = ScriptedDialogs{};
    SetUp();
  }

  // Ticks exactly the given chart boxes.
  void tickOnly(std::initializer_list<int> boxes) {
    for (int k = 1; k <= 10; ++k)
      form1->chart().ch[k]->setChecked(false);
    for (int k : boxes)
      form1->chart().ch[k]->setChecked(true);
  }

  QString cell(int col, int row) const { return form1->table().gril->cell(col, row); }
};
