/*
 * Exercises point marking, calibration clicks, restart and point removal on plain AnalysisState
 * values, with no window involved. The tests fill ptx and pty directly or through clicks, call one
 * function, then check both what it returns (a slot, a box or boxes to paint) and what it leaves
 * in the arrays. Two lengths must be kept apart: nbpt is a stored count, while listLength() stops
 * at the first zero X. Several tests put values beyond that end to show which slots a function
 * leaves alone.
 */
#include "analysis/points.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using analysis::AnalysisState;
using analysis::Box;

// Sets nbpt to the number of pairs given, even when one has a zero X: {10,10}, {20,20}, {0,0},
// {40,40} gives nbpt 4 but listLength() 2. The index is not checked, so the pairs must fit in the
// arrays.
AnalysisState withPoints(std::initializer_list<std::pair<float, float>> points) {
  AnalysisState s;
  int i = 0;
  for (auto [x, y] : points) {
    s.ptx[i] = x;
    s.pty[i] = y;
    ++i;
  }
  s.nbpt = i;
  return s;
}

// Stops at listLength(), so a comparison with this result says nothing about slots after a zero X;
// tests check those separately.
std::vector<std::pair<float, float>> list(const AnalysisState &s) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < s.listLength(); ++i)
    points.emplace_back(s.ptx[i], s.pty[i]);
  return points;
}

TEST(MarkBox, RoundsStoredPointsHalfToEven) {
  EXPECT_EQ(analysis::markBox(10, 20), (Box{8, 18, 12, 22}));
  EXPECT_EQ(analysis::markBox(0, 0), (Box{-2, -2, 2, 2}));
  // Each edge is the point minus or plus 2, with halves going to the even neighbour: 2.5 gives 0.5
  // and 4.5, hence 0 and 4, while 3.5 gives 1.5 and 5.5, hence 2 and 6. Values beyond int clamp on
  // both edges instead of overflowing.
  const std::pair<std::pair<float, float>, Box> cases[] = {
      {{100, 50}, {98, 48, 102, 52}},
      {{2.5f, 3.5f}, {0, 2, 4, 6}},
      {{1.5f, -0.5f}, {0, -2, 4, 2}},
      {{10.4f, 10.6f}, {8, 9, 12, 13}},
      {{1e30f, -1e30f}, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
      // 126.5 + 2^-17 plus 2 is above the half, though in single precision it is 128.5.
      {{126.50000763f, 100}, {125, 98, 129, 102}},
  };
  for (const auto &[point, box] : cases) {
    SCOPED_TRACE(point.first);
    EXPECT_EQ(analysis::markBox(point.first, point.second), box);
  }
}

TEST(NearestPixel, RoundsHalvesToEvenWithinTheIntRange) {
  // 2147483646.5 lies between 2147483646 and INT_MAX and goes to the even one, so clamping must
  // not start before the range is really left. NaN has no nearest integer and gives 0.
  const std::pair<long double, int> cases[] = {
      {12.5L, 12},       {7.5L, 8},
      {-2.5L, -2},       {0.49L, 0},
      {3e9L, INT_MAX},   {-3e9L, INT_MIN},
      {1e30L, INT_MAX},  {2147483646.5L, 2147483646},
      {-1e30L, INT_MIN}, {static_cast<long double>(NAN), 0},
  };
  for (const auto &[value, pixel] : cases) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_EQ(analysis::nearestPixel(value), pixel);
  }
}

TEST(MarkClick, StoresAtMost199Points) {
  AnalysisState s;
  for (int i = 0; i < 199; ++i) {
    // X starts at 1 because a zero X would end the list; a Y of 0, as in the first click, is
    // harmless.
    const auto slot = analysis::markClick(s, i + 1, 2 * i);
    ASSERT_EQ(slot, i);
  }
  EXPECT_EQ(s.nbpt, 199);
  EXPECT_EQ(s.ptx[198], 199.0f);
  EXPECT_EQ(s.pty[198], 396.0f);
  // The arrays have 201 slots, yet the 200th click is refused. Comparing with a full copy catches
  // a stray write in any slot, not just the next free one.
  const AnalysisState before = s;
  EXPECT_EQ(analysis::markClick(s, 5, 5), std::nullopt);
  EXPECT_EQ(s.nbpt, 199);
  EXPECT_EQ(s.ptx[199], 0.0f);
  EXPECT_EQ(s.ptx[200], 0.0f);
  EXPECT_TRUE(std::equal(std::begin(s.ptx), std::end(s.ptx), before.ptx));
  EXPECT_TRUE(std::equal(std::begin(s.pty), std::end(s.pty), before.pty));
}

TEST(MarkClick, LeftmostColumnEndsTheList) {
  AnalysisState s;
  analysis::markClick(s, 10, 10);
  analysis::markClick(s, 0, 30);
  analysis::markClick(s, 20, 40);
  // nbpt counts all three clicks, but the zero X in slot 1 ends the list there, so the third point
  // is out of listLength()'s reach.
  EXPECT_EQ(s.nbpt, 3);
  EXPECT_EQ(s.listLength(), 1);
}

// netal drives a cycle: two clicks store a pair and take it to 2, the third stores nothing, asks
// for the button to be released and returns it to 0.
TEST(CalibrationClick, TakesAPairThenEndsTheSeries) {
  AnalysisState s;
  auto first = analysis::calibrationClick(s, 10, 20);
  EXPECT_FALSE(first.releaseButton);
  EXPECT_TRUE(first.paintOut.empty());
  EXPECT_EQ(first.mark, (Box{8, 18, 12, 22}));
  auto second = analysis::calibrationClick(s, 40, 60);
  EXPECT_EQ(second.mark, (Box{38, 58, 42, 62}));
  EXPECT_EQ(s.etalx[0], 10);
  EXPECT_EQ(s.etaly[0], 20);
  EXPECT_EQ(s.etalx[1], 40);
  EXPECT_EQ(s.etaly[1], 60);
  EXPECT_EQ(s.netal, 2);

  auto third = analysis::calibrationClick(s, 70, 80);
  EXPECT_TRUE(third.releaseButton);
  EXPECT_FALSE(third.mark);
  EXPECT_TRUE(third.paintOut.empty());
  EXPECT_EQ(s.netal, 0);
  EXPECT_EQ(s.etalx[1], 40); // the pair stays until the next series starts

  auto next = analysis::calibrationClick(s, 5, 6);
  // The old marks are handed back for painting out only now, from the pair that outlived the
  // reset. Slot 1 is then zeroed, so the second point of the old series can't be mistaken for part
  // of the new one.
  EXPECT_EQ(next.paintOut, (std::vector<Box>{{8, 18, 12, 22}, {38, 58, 42, 62}}));
  EXPECT_EQ(next.mark, (Box{3, 4, 7, 8}));
  EXPECT_EQ(s.etalx[0], 5);
  EXPECT_EQ(s.etalx[1], 0);
  EXPECT_EQ(s.etaly[1], 0);
  EXPECT_EQ(s.netal, 1);
}

TEST(Restart, ClearsTheListCalibrationAndPartOfTheKinematics) {
  AnalysisState s = withPoints({{100, 50}, {200.5f, 80}, {300, 120}});
  s.etalx[0] = 10;
  s.etaly[0] = 20;
  s.etalx[1] = 40;
  s.etaly[1] = 60;
  s.netal = 2;
  s.distetal = 30;
  s.etalcharge = true;
  // Filling all seven tables with 1 separates cleared from kept afterwards: tabd, tabv and taba
  // must sum to 0, and the four component tables to 4.
  for (int i = 0; i < analysis::kKinematicSlots; ++i)
    s.tabd[i] = s.tabvx[i] = s.tabvy[i] = s.tabv[i] = s.tabax[i] = s.tabay[i] = s.taba[i] = 1;
  s.ptx[5] = 9; // past the list: kept

  const auto boxes = analysis::restart(s);
  // The boxes come from the values held before clearing, list points first and then the
  // calibration pair. For X = 200.5 the edges 198.5 and 202.5 both round to even, giving 198 and
  // 202.
  EXPECT_EQ(boxes, (std::vector<Box>{{98, 48, 102, 52},
                                     {198, 78, 202, 82},
                                     {298, 118, 302, 122},
                                     {8, 18, 12, 22},
                                     {38, 58, 42, 62}}));
  EXPECT_EQ(s.listLength(), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(s.ptx[i] + s.pty[i], 0.0f);
  EXPECT_EQ(s.ptx[5], 9.0f);
  EXPECT_EQ(s.nbpt, 0);
  EXPECT_EQ(s.netal, 0);
  for (int i = 0; i < analysis::kCalibrationSlots; ++i)
    EXPECT_EQ(s.etalx[i] | s.etaly[i], 0);
  for (int i = 0; i < analysis::kKinematicSlots; ++i) {
    EXPECT_EQ(s.tabd[i] + s.tabv[i] + s.taba[i], 0.0f);
    EXPECT_EQ(s.tabvx[i] + s.tabvy[i] + s.tabax[i] + s.tabay[i], 4.0f);
  }
  EXPECT_EQ(s.distetal, 30.0f);
  EXPECT_TRUE(s.etalcharge);
}

TEST(Restart, EmptyListPaintsTheCornerAndClearsSlotZero) {
  AnalysisState s;
  s.pty[0] = 7; // a Y without its X
  s.ptx[1] = 3; // after a zero X: not in the list
  const auto boxes = analysis::restart(s);
  // With no points and no calibration pair, two boxes still come back, both centred on (0, 0).
  EXPECT_EQ(boxes, (std::vector<Box>{{-2, -2, 2, 2}, {-2, -2, 2, 2}}));
  EXPECT_EQ(s.pty[0], 0.0f);
  EXPECT_EQ(s.ptx[1], 3.0f);
}

TEST(RemovePoint, RemovesExactlyTheListedPoint) {
  struct Case {
    const char *name;
    int x, y;
    std::optional<int> slot;
    std::vector<std::pair<float, float>> left;
  };
  // An exact match anywhere in the list wins; otherwise the first point within 2 on both axes is
  // taken, not the nearest. (102, 51) is 2 and 1 away from slot 0 and only 1 and 1 from slot 2,
  // yet slot 0 goes. Unused slots hold (0, 0), so a click there must not match one of them.
  const Case cases[] = {
      {"middle", 200, 80, 1, {{100, 50}, {101, 52}, {300, 120}}},
      {"first", 100, 50, 0, {{200, 80}, {101, 52}, {300, 120}}},
      {"exact match wins over an earlier near one", 101, 52, 2, {{100, 50}, {200, 80}, {300, 120}}},
      {"last", 300, 120, 3, {{100, 50}, {200, 80}, {101, 52}}},
      {"within two pixels", 302, 118, 3, {{100, 50}, {200, 80}, {101, 52}}},
      {"first near one when none is exact", 102, 51, 0, {{200, 80}, {101, 52}, {300, 120}}},
      {"three pixels away", 303, 120, std::nullopt, {{100, 50}, {200, 80}, {101, 52}, {300, 120}}},
      {"nothing at the origin", 0, 0, std::nullopt, {{100, 50}, {200, 80}, {101, 52}, {300, 120}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisState s = withPoints({{100, 50}, {200, 80}, {101, 52}, {300, 120}});
    EXPECT_EQ(analysis::removePoint(s, c.x, c.y), c.slot);
    EXPECT_EQ(list(s), c.left);
    EXPECT_EQ(s.nbpt, static_cast<int>(c.left.size()));
    // Slot 4 held the zero that ended the four-point list and must still be zero after the shift.
    EXPECT_EQ(s.ptx[4], 0.0f);
  }
}

TEST(RemovePoint, WorksOnAFullListAndLeavesSlotsPastTheList) {
  AnalysisState full;
  for (int i = 0; i < analysis::kPointSlots; ++i) {
    full.ptx[i] = static_cast<float>(i + 1);
    full.pty[i] = 10;
  }
  // With all 201 slots taken there is no zero X behind the last point, so removal has to create
  // the end itself. Removing slot 0 afterwards moves X = 200 from slot 199 to 198 and zeroes slot
  // 199.
  EXPECT_EQ(analysis::removePoint(full, 201, 10), 200);
  EXPECT_EQ(full.listLength(), 200);
  // nbpt was never set here and started at 0, so 200 shows it is recounted from the list, not
  // decremented.
  EXPECT_EQ(full.nbpt, 200);
  EXPECT_EQ(analysis::removePoint(full, 1, 10), 0);
  EXPECT_EQ(full.ptx[0], 2.0f);
  EXPECT_EQ(full.ptx[198], 200.0f);
  EXPECT_EQ(full.ptx[199], 0.0f);

  AnalysisState s = withPoints({{10, 10}, {20, 20}, {0, 0}, {40, 40}});
  EXPECT_EQ(analysis::removePoint(s, 40, 40), std::nullopt); // past the list
  EXPECT_EQ(analysis::removePoint(s, 10, 10), 0);
  EXPECT_EQ(list(s), (std::vector<std::pair<float, float>>{{20, 20}}));
  // Only the list itself moves down; the point behind the zero X keeps its slot.
  EXPECT_EQ(s.ptx[3], 40.0f);
  EXPECT_EQ(s.nbpt, 1);
}

} // namespace
