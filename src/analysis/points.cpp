/*
 * Changes the point list and the calibration pair, and returns the places where the view has to
 * draw or paint out marks. The list has no stored length: it ends at the first zero X, so removal
 * and restart must leave zeros behind it.
 */
#include "analysis/points.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace analysis {

// The clamp comes before the cast because converting a value outside the int range is undefined;
// NaN would pass through the clamp, so it is caught first.
int nearestPixel(long double v) {
  if (std::isnan(v)) return 0;
  const long double r = std::nearbyint(std::clamp(v, (long double)INT_MIN, (long double)INT_MAX));
  return static_cast<int>(r);
}

Box markBox(int x, int y) {
  // Computed in long long, as x - 2 or x + 2 could overflow an int near its limits.
  return {static_cast<int>(std::clamp<long long>(x - 2LL, INT_MIN, INT_MAX)),
          static_cast<int>(std::clamp<long long>(y - 2LL, INT_MIN, INT_MAX)),
          static_cast<int>(std::clamp<long long>(x + 2LL, INT_MIN, INT_MAX)),
          static_cast<int>(std::clamp<long long>(y + 2LL, INT_MIN, INT_MAX))};
}

Box markBox(float x, float y) {
  const long double lx = x, ly = y;
  return {nearestPixel(lx - 2), nearestPixel(ly - 2), nearestPixel(lx + 2), nearestPixel(ly + 2)};
}

std::optional<int> markClick(AnalysisState &s, int x, int y) {
  if (s.nbpt < 0 || s.nbpt >= kMaxClickedPoints) return std::nullopt;
  const int slot = s.nbpt;
  s.ptx[slot] = static_cast<float>(x);
  s.pty[slot] = static_cast<float>(y);
  ++s.nbpt;
  return slot;
}

CalibrationClick calibrationClick(AnalysisState &s, int x, int y) {
  CalibrationClick click;
  // The first two clicks raise netal to 1 and 2; the third stores nothing and sets it back to 0.
  // The finished pair stays in the state until the click after that, which paints it out and
  // starts a new pair.
  if (s.netal >= 2) {
    click.releaseButton = true;
    s.netal = 0;
    return click;
  }
  if (s.etalx[1] != 0) {
    click.paintOut = {markBox(s.etalx[0], s.etaly[0]), markBox(s.etalx[1], s.etaly[1])};
    s.etalx[0] = s.etalx[1] = 0;
    s.etaly[0] = s.etaly[1] = 0;
  }
  click.mark = markBox(x, y);
  const int slot = std::max(s.netal, 0);
  s.etalx[slot] = x;
  s.etaly[slot] = y;
  s.netal = slot + 1;
  return click;
}

std::vector<Box> restart(AnalysisState &s) {
  std::vector<Box> boxes;
  for (int i = 0; i < kPointSlots && s.ptx[i] != 0; ++i) {
    // The box is taken before the slot is zeroed, because it needs the old coordinates.
    boxes.push_back(markBox(s.ptx[i], s.pty[i]));
    s.ptx[i] = 0;
    s.pty[i] = 0;
  }
  // The loop skips slot 0 when its X is already 0, so its Y is cleared here.
  s.ptx[0] = 0;
  s.pty[0] = 0;
  s.nbpt = 0;
  s.netal = 0;
  // Must come before etalx and etaly are zeroed below. A point not taken is (0, 0) and gives the
  // box (-2, -2) to (2, 2).
  boxes.push_back(markBox(s.etalx[0], s.etaly[0]));
  boxes.push_back(markBox(s.etalx[1], s.etaly[1]));
  std::fill(std::begin(s.tabd), std::end(s.tabd), 0.0f);
  std::fill(std::begin(s.tabv), std::end(s.tabv), 0.0f);
  std::fill(std::begin(s.taba), std::end(s.taba), 0.0f);
  std::fill(std::begin(s.etalx), std::end(s.etalx), 0);
  std::fill(std::begin(s.etaly), std::end(s.etaly), 0);
  return boxes;
}

std::optional<int> removePoint(AnalysisState &s, int x, int y) {
  const int n = s.listLength();
  std::optional<int> found;
  // The whole list is searched for an exact match first, so that a close neighbour does not win:
  // with (10, 10) and (11, 10), asking for (11, 10) removes slot 1.
  for (int i = 0; i < n && !found; ++i)
    if (s.ptx[i] == static_cast<float>(x) && s.pty[i] == static_cast<float>(y)) found = i;
  for (int i = 0; i < n && !found; ++i)
    if (std::fabs(static_cast<double>(s.ptx[i]) - x) < 3 &&
        std::fabs(static_cast<double>(s.pty[i]) - y) < 3)
      found = i;
  if (found) {
    std::copy(s.ptx + *found + 1, s.ptx + n, s.ptx + *found);
    std::copy(s.pty + *found + 1, s.pty + n, s.pty + *found);
    // After the shift the last point stands twice; zeroing its old slot ends the list one place
    // earlier.
    s.ptx[n - 1] = 0;
    s.pty[n - 1] = 0;
  }
  s.nbpt = s.listLength();
  return found;
}

} // namespace analysis
