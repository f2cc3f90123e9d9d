/*
 * Builds the values grid and its fill button, and on a click runs the analysis fill through a cell
 * adapter over the grid. A zero time step brings up a warning, and the chart refresh follows in
 * either case.
 */
#include "views/values_table.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/string_grid.h"
#include "views/grid_cells.h"

#include <QFrame>
#include <QPushButton>

namespace views {

ValuesTable::ValuesTable(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
                         QFrame *commandPanel, analysis::TableControls &controls,
                         std::function<void()> refreshChart)
    : st_(st), dialogs_(dialogs), controls_(controls), refreshChart_(std::move(refreshChart)) {
  gril = new forms::StringGrid(page, 11, 201, 67);
  gril->setGeometry(0, 7, 769, 417);
  comcalc =
      forms::wrappedButton(commandPanel, QStringLiteral("Remplissage du tableau"), 4, 4, 105, 36);
  forms::connectGuarded(comcalc, &QPushButton::clicked, comcalc, dialogs_,
                        [this] { comcalcClick(); });
}

void ValuesTable::comcalcClick() {
  GridCells cells(*gril);
  if (analysis::fillTable(st_, cells, controls_) == analysis::FillResult::ZeroTimeStep)
    dialogs_.messageBox(QString::fromUtf8(analysis::kZeroTimeStepText),
                        QString::fromUtf8(analysis::kZeroTimeStepCaption), forms::MsgIcon::Warning,
                        forms::MsgButtons::OK);
  // Reached after a zero time step too, but not when the fill throws on a bad number. Calling an
  // empty std::function would throw std::bad_function_call, hence the test.
  if (refreshChart_) refreshChart_();
}

} // namespace views
