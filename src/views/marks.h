#pragma once
// The marks on the marking layer: each drawing sets the pen and brush it draws with.
#include "analysis/points.h"
#include "analysis/state.h"

namespace forms {
class Canvas;
}

namespace views {

// A black ring in the box of (x, y); the pixels inside keep what they had.
void drawPointMark(forms::Canvas &canvas, int x, int y);
// A black ring in a mark's box.
void drawPointMark(forms::Canvas &canvas, const analysis::Box &box);
// A red ring in the box of (x, y).
void drawCalibrationMark(forms::Canvas &canvas, int x, int y);
// Paints a mark's box white (transparent), solid pen and solid brush.
void paintOut(forms::Canvas &canvas, const analysis::Box &box);
// The white disc of a deleted point: (x - 4, y - 4) to (x + 4, y + 4), no outline.
void paintOutDeleted(forms::Canvas &canvas, int x, int y);
// Draws again the marks of the list and of the calibration points taken that the disc of a
// deleted point at (x, y) may have touched.
void redrawMarksNear(forms::Canvas &canvas, const analysis::AnalysisState &st, int x, int y);

} // namespace views
