#pragma once
// The table fill: scale, time step, headers, and the rows of time, position, distance,
// velocity and acceleration computed from the point list.
#include "analysis/cells.h"
#include "analysis/state.h"

#include <QString>

namespace analysis {

constexpr int kTableColumns = 11; // column 0 names the point, 1..10 hold values
constexpr int kTableRows = 201;   // header row and 200 point rows

// The warning the window shows when the time step is zero.
constexpr const char *kZeroTimeStepText = "L'intervalle de temps entre deux points est nul";
constexpr const char *kZeroTimeStepCaption = "Attention";

// The controls the fill reads and writes, besides the grid.
class TableControls {
public:
  virtual ~TableControls() = default;
  virtual QString tautxt() const = 0; // time step, milliseconds
  virtual void setTautxt(const QString &text) = 0;
  virtual QString longetalontxt() const = 0;                    // standard length, centimetres
  virtual QString xdroitCaption() const = 0;                    // "+" when X grows to the right
  virtual QString ybasCaption() const = 0;                      // "+" when Y grows downwards
  virtual void setCheckCaption(int k, const QString &text) = 0; // chart box k, 1..10
};

enum class FillResult { Filled, ZeroTimeStep };

// Fills gril from the state: headers of pixel mode (distetal 0) or calibrated mode, echelle
// and tau, the check-box captions; then, unless the time step is zero, clears and rebuilds
// the rows, sets sensx, sensy, the kinematic arrays of this fill's intervals and derligne.
// A list of 201 points makes the grid one row taller so that every point has its row.
// Raises rtl::EConvertError for a time step (or, in calibrated mode, a standard length) that
// is not a number, rtl::EOverflow for a value too large for single precision; what was
// written before stays. The caller shows the warning on ZeroTimeStep and refreshes the chart.
FillResult fillTable(AnalysisState &s, Cells &gril, TableControls &controls);

} // namespace analysis
