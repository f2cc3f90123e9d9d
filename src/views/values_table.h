#pragma once
// The "Tableau de valeurs" tab: the table fill, then the chart refresh.
#include "analysis/kinematics.h"
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

#include <functional>

class QFrame;
class QPushButton;
class QWidget;

namespace forms {
class StringGrid;
}

namespace views {

class ValuesTable {
public:
  // Builds gril on page and "Remplissage du tableau" in commandPanel, and binds it. controls
  // are the boxes and captions the fill reads and writes; refreshChart ends every fill.
  ValuesTable(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
              QFrame *commandPanel, analysis::TableControls &controls,
              std::function<void()> refreshChart);

  void comcalcClick();

  forms::StringGrid *gril = nullptr;
  QPushButton *comcalc = nullptr;

private:
  analysis::AnalysisState &st_;
  forms::Dialogs &dialogs_;
  analysis::TableControls &controls_;
  std::function<void()> refreshChart_;
};

} // namespace views
