#pragma once
// The analysis state: one record, owned by the main window, shared by the analysis operations.
#include <cstdint>

namespace analysis {

constexpr int kPointSlots = 201;       // slots 0..200 of ptx, pty
constexpr int kMaxClickedPoints = 199; // clicks fill slots 0..198 at most
constexpr int kCalibrationSlots = 11;
constexpr int kKinematicSlots = 211;
constexpr int kChartColumns = 10; // colchoix slots 1..10

struct AnalysisState {
  // Point list: the slots from 0 up to the first zero X (all 201 when none is 0).
  float ptx[kPointSlots] = {};
  float pty[kPointSlots] = {};
  std::int32_t nbpt = 0; // slot filled by the next click

  // Calibration points (slots 0 and 1 used), clicks taken in the series, distance in pixels.
  std::int32_t etalx[kCalibrationSlots] = {};
  std::int32_t etaly[kCalibrationSlots] = {};
  std::int32_t netal = 0;
  float distetal = 0;
  bool etalcharge = false; // distetal came from a trajectory file

  float echelle = 0; // millimetres per pixel, 1 in pixel mode
  float tau = 0;     // time step, seconds

  // Axes frame, as the main window's creation leaves it.
  std::int32_t origx = 0;
  std::int32_t origy = 0;
  std::int8_t sensx = 1; // +1: X grows to the right
  std::int8_t sensy = 1; // +1: Y grows downwards

  // Kinematic values of the last table fill.
  float tabd[kKinematicSlots] = {};
  float tabvx[kKinematicSlots] = {};
  float tabvy[kKinematicSlots] = {};
  float tabv[kKinematicSlots] = {};
  float tabax[kKinematicSlots] = {};
  float tabay[kKinematicSlots] = {};
  float taba[kKinematicSlots] = {};

  std::int32_t derligne = 0;                     // points of the last fill
  std::int16_t colchoix[kChartColumns + 1] = {}; // slots 1..10
  std::int32_t colx = 0;
  std::int32_t coly = 0;

  // Length of the point list: the first slot whose X is 0, or 201.
  int listLength() const {
    int n = 0;
    while (n < kPointSlots && ptx[n] != 0)
      ++n;
    return n;
  }
};

} // namespace analysis
