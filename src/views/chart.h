#pragma once
// The "Graphique" tab: the choice of two table columns and the cloud of points they give.
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

#include <array>

class QChartView;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QScatterSeries;
class QWidget;

namespace forms {
class StringGrid;
}

namespace views {

class Chart {
public:
  // Builds the chart and the column choice on page, and binds them; the points are read from
  // the texts of gril.
  Chart(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
        const forms::StringGrid &gril);

  void scancol();
  void graf();
  void comactuClick();

  QChartView *Chart1 = nullptr;
  QScatterSeries *Series1 = nullptr;
  QGroupBox *GroupBox8 = nullptr;
  std::array<QCheckBox *, 11> ch{}; // ch[1] .. ch[10]
  QPushButton *comactu = nullptr;

private:
  analysis::AnalysisState &st_;
  forms::Dialogs &dialogs_;
  const forms::StringGrid &gril_;
};

} // namespace views
