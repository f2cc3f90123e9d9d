#pragma once
// The point list and calibration points as the marking clicks, "Recommencer" and the
// point-erasing window change them. The functions change the state and say what to draw;
// the views draw it.
#include "analysis/state.h"

#include <optional>
#include <vector>

namespace analysis {

// A mark's box, corners included as given to the ellipse operation.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Box &, const Box &) = default;
};

// The nearest whole pixel (halves to even), kept within the int range; 0 for NaN.
int nearestPixel(long double v);

// The box of the mark of (x, y): (x - 2, y - 2) to (x + 2, y + 2).
Box markBox(int x, int y);
// The same for a stored point, each corner rounded to the nearest pixel (halves to even).
Box markBox(float x, float y);

// A left click with "Etalonnage" up: stores (x, y) in slot nbpt while nbpt < 199 and returns
// that slot (the point-erasing window lists it); nothing is stored past 199 points. The point
// mark is drawn at (x, y) either way.
std::optional<int> markClick(AnalysisState &s, int x, int y);

// What a calibration click asks the view to do, in this order.
struct CalibrationClick {
  bool releaseButton = false; // the pair was complete: the click only ends the series
  std::vector<Box> paintOut;  // the marks of the previous pair
  std::optional<Box> mark;    // the red ring of the new calibration point
};

// A left click with "Etalonnage" down.
CalibrationClick calibrationClick(AnalysisState &s, int x, int y);

// "Recommencer": zeroes the list's slots (and slot 0), nbpt, netal, the calibration points and
// tabd, tabv, taba. Returns the boxes to paint out: the list's marks, then the two calibration
// marks (at the top-left corner when not taken).
std::vector<Box> restart(AnalysisState &s);

// Removes the one list point that a grid row lists as (x, y): the first point exactly there,
// else the first within 2 pixels on both axes. The list closes up and nbpt becomes its length.
// Returns the removed slot, or nothing when no point is there.
std::optional<int> removePoint(AnalysisState &s, int x, int y);

} // namespace analysis
