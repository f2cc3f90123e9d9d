/*
 * Pins the initial values, array sizes and integer widths of AnalysisState, and the rule by which
 * listLength() finds the end of the points. That rule looks at ptx alone: the cases leave nbpt at
 * 0 and still expect lengths up to 201.
 */
#include "analysis/state.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

using analysis::AnalysisState;

TEST(AnalysisState, StartsAsTheMainWindowLeavesIt) {
  const AnalysisState s;
  EXPECT_EQ(s.nbpt, 0);
  EXPECT_EQ(s.netal, 0);
  EXPECT_EQ(s.distetal, 0.0f);
  EXPECT_FALSE(s.etalcharge);
  EXPECT_EQ(s.echelle, 0.0f);
  EXPECT_EQ(s.tau, 0.0f);
  EXPECT_EQ(s.origx, 0);
  EXPECT_EQ(s.origy, 0);
  // sensx and sensy are the only fields checked here that don't start at zero, so clearing the
  // whole struct to zero would not restore this state.
  EXPECT_EQ(s.sensx, 1);
  EXPECT_EQ(s.sensy, 1);
  EXPECT_EQ(s.derligne, 0);
  EXPECT_EQ(s.colx, 0);
  EXPECT_EQ(s.coly, 0);
  for (float v : s.ptx)
    EXPECT_EQ(v, 0.0f);
  for (float v : s.pty)
    EXPECT_EQ(v, 0.0f);
  for (const float *a : {s.tabd, s.tabvx, s.tabvy, s.tabv, s.tabax, s.tabay, s.taba})
    for (int i = 0; i < analysis::kKinematicSlots; ++i)
      EXPECT_EQ(a[i], 0.0f);
  for (int i = 0; i < analysis::kCalibrationSlots; ++i)
    EXPECT_EQ(s.etalx[i] | s.etaly[i], 0);
  for (auto c : s.colchoix)
    EXPECT_EQ(c, 0);
}

TEST(AnalysisState, HasTheSlotCountsAndTypes) {
  const AnalysisState s;
  EXPECT_EQ(std::size(s.ptx), 201u);
  EXPECT_EQ(std::size(s.etalx), 11u);
  EXPECT_EQ(std::size(s.tabd), 211u);
  EXPECT_EQ(std::size(s.colchoix), 11u);
  // These checks stop the build, not the run, when a field's width changes.
  static_assert(std::is_same_v<decltype(AnalysisState::sensx), std::int8_t>);
  static_assert(std::is_same_v<decltype(AnalysisState::colchoix), std::int16_t[11]>);
  static_assert(std::is_same_v<decltype(AnalysisState::nbpt), std::int32_t>);
}

TEST(AnalysisState, ListEndsAtTheFirstZeroX) {
  struct Case {
    const char *name;
    std::vector<std::pair<int, float>> xs; // slot, X
    int length;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"three", {{0, 1}, {1, 2}, {2, 3}}, 3},
      {"zero X in the middle", {{0, 1}, {1, 0}, {2, 3}}, 1},
      {"zero X first", {{1, 5}, {2, 6}}, 0},
      {"negative X counts", {{0, -4}, {1, 2}}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisState s;
    // Slots not named in a case keep their initial zero, which is why {1, 5}, {2, 6} has length 0.
    for (auto [slot, x] : c.xs)
      s.ptx[slot] = x;
    EXPECT_EQ(s.listLength(), c.length);
  }
  AnalysisState full;
  for (float &x : full.ptx)
    x = 7;
  // Without a zero X the search must stop at the array's end.
  EXPECT_EQ(full.listLength(), 201);
  AnalysisState yZero;
  yZero.ptx[0] = 5; // a Y of 0 does not end the list
  EXPECT_EQ(yZero.listLength(), 1);
}

} // namespace
