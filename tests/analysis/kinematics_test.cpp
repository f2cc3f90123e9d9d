/*
 * Runs the table fill on an in-memory grid with fake controls and checks the cell texts, the
 * single-precision results kept in the state, and what is left behind when a fill stops early.
 * Points go into the state's coordinate arrays, where an x of 0 ends the list; fill() then reads
 * the controls, writes headers and rows and stores speeds and accelerations. The early-stop tests
 * pin the order of those steps: calibration and its headers first, then the time step, then the
 * rows.
 */
#include "analysis/kinematics.h"
#include "platform/rtl/convert.h"
#include "platform/rtl/errors.h"
#include "support/locale_guard.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using analysis::AnalysisState;
using analysis::FillResult;
using analysis::MemoryCells;

// Stands in for the tab's boxes and captions. The defaults give a 40 ms step, a standard length of
// 1 and both axes in the positive direction, which the worked numbers below assume unless a test
// changes them.
struct FakeControls : analysis::TableControls {
  QString tau = QStringLiteral("40");
  QString length = QStringLiteral("1");
  QString xdroit = QStringLiteral("+");
  QString ybas = QStringLiteral("+");
  // Indexed by table column; slot 0 stays empty because the first column has no check caption.
  QString checks[11];

  QString tautxt() const override { return tau; }
  void setTautxt(const QString &text) override { tau = text; }
  QString longetalontxt() const override { return length; }
  QString xdroitCaption() const override { return xdroit; }
  QString ybasCaption() const override { return ybas; }
  void setCheckCaption(int k, const QString &text) override {
    // On failure this returns from the method, so an index out of range is reported and not
    // written outside the array.
    ASSERT_TRUE(k >= 1 && k <= 10) << k;
    checks[k] = text;
  }
};

class FillTest : public ::testing::Test {
protected:
  // Appends after the points already in the state, so a second call extends the list. A point with
  // x equal to 0 would end the list at its slot.
  void addPoints(std::initializer_list<std::pair<float, float>> points) {
    int i = s.listLength();
    for (auto [x, y] : points) {
      s.ptx[i] = x;
      s.pty[i] = y;
      ++i;
    }
  }
  FillResult fill() { return analysis::fillTable(s, gril, controls); }
  std::string cell(int c, int r) const { return gril.cell(c, r).toStdString(); }
  // Starts at row 1, below the header, so element 0 of the result belongs to the first point.
  std::vector<std::string> column(int c, int rows) const {
    std::vector<std::string> texts;
    for (int r = 1; r <= rows; ++r)
      texts.push_back(cell(c, r));
    return texts;
  }
  bool rowsEmptyFrom(int first) const {
    for (int r = first; r < gril.rowCount(); ++r)
      for (int c = 0; c < 11; ++c)
        if (!gril.cell(c, r).isEmpty()) return false;
    return true;
  }
  // Turns a conversion error into its message so that tests can compare texts. Other exception
  // types pass through.
  std::string fillError() {
    try {
      fill();
    } catch (const rtl::EConvertError &e) {
      return e.message();
    }
    return "no error";
  }

  // Declared first, so the decimal point is in force before the other members are built and until
  // they are gone.
  LocaleGuard locale{LocaleGuard::english()};
  AnalysisState s;
  MemoryCells gril{analysis::kTableColumns, analysis::kTableRows};
  FakeControls controls;
};

TEST_F(FillTest, WritesTheHeadersOfEachModeAndTheCheckCaptions) {
  const std::vector<std::string> pixel = {"Numéro point", "t (ms)",     "X (px)",    "Y (px)",
                                          "d (px)",       "Vx (px/s)",  "Vy (px/s)", "V (px/s)",
                                          "ax (px/s²)",   "ay (px/s²)", "a (px/s²)"};
  const std::vector<std::string> calibrated = {"Numéro point", "t (ms)",    "X (mm)",   "Y (mm)",
                                               "d (mm)",       "Vx (m/s)",  "Vy (m/s)", "V (m/s)",
                                               "ax (m/s²)",    "ay (m/s²)", "a (m/s²)"};
  // A distetal of 0 selects pixel units; another value selects calibrated ones.
  for (float distetal : {0.0f, 78.5f}) {
    SCOPED_TRACE(distetal);
    s.distetal = distetal;
    EXPECT_EQ(fill(), FillResult::Filled);
    const auto &want = distetal == 0 ? pixel : calibrated;
    for (int c = 0; c < 11; ++c) {
      EXPECT_EQ(cell(c, 0), want[c]);
      if (c > 0) {
        EXPECT_EQ(controls.checks[c].toStdString(), want[c]);
      }
    }
  }
}

TEST_F(FillTest, EmptyListShowsTheFirstTimeOnly) {
  EXPECT_EQ(fill(), FillResult::Filled);
  // The first row's time is written even without a point, while its name and coordinates stay
  // empty.
  EXPECT_EQ(cell(1, 1), "0");
  EXPECT_EQ(cell(0, 1), "");
  EXPECT_EQ(cell(2, 1), "");
  EXPECT_TRUE(rowsEmptyFrom(2));
  EXPECT_EQ(s.derligne, 0);
  EXPECT_EQ(s.echelle, 1.0f);
  // The product is formed in extended precision and rounded once to single, so the comparison can
  // be exact.
  EXPECT_EQ(s.tau, rtl::ToSingle(40 * 0.001L));
}

TEST_F(FillTest, OneAndTwoPoints) {
  addPoints({{100, 50}});
  fill();
  EXPECT_EQ((std::vector<std::string>{cell(0, 1), cell(1, 1), cell(2, 1), cell(3, 1)}),
            (std::vector<std::string>{"pt0", "0", "100.0", "50.0"}));
  EXPECT_TRUE(rowsEmptyFrom(2));
  EXPECT_EQ(s.derligne, 1);

  // The step is (8, -6) pixels: length 10, and over 0.04 s the speeds are 200, -150 and 250. The
  // time 20 is the middle of the first 40 ms interval.
  addPoints({{108, 44}});
  fill();
  EXPECT_EQ(
      (std::vector<std::string>{cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2), cell(4, 2),
                                cell(5, 2), cell(6, 2), cell(7, 2)}),
      (std::vector<std::string>{"pt1", "20", "108.0", "44.0", "10.0", "200.0", "-150.0", "250.0"}));
  // Two points give one speed, and an acceleration needs two.
  for (int c = 8; c <= 10; ++c)
    EXPECT_EQ(cell(c, 2) + cell(c, 3), "");
  EXPECT_TRUE(rowsEmptyFrom(3));
  EXPECT_EQ(s.derligne, 2);
}

// From the second row on, a row's time is the middle of the interval that ends at its point: with
// 40 ms, the row of pt3 shows 2.5 * 40 = 100.
TEST_F(FillTest, TimeColumnShowsIntervalMiddles) {
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"40", {"0", "20", "60", "100", "140"}},
      {"33", {"0", "16", "49", "82", "115"}}, // tau held just below 0.033
      {"-40", {"0", "-20", "-60", "-100", "-140"}},
      {"1", {"0", "1", "2", "3", "4"}}, // 0.5 ms rounds away from zero
  };
  addPoints({{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}});
  for (const auto &[tau, times] : cases) {
    SCOPED_TRACE(tau);
    controls.tau = QString::fromLatin1(tau);
    EXPECT_EQ(fill(), FillResult::Filled);
    EXPECT_EQ(column(1, 5), times);
    EXPECT_EQ(cell(1, 6), "");
  }
}

TEST_F(FillTest, PixelModeShowsPixelsAndPixelsPerSecond) {
  // The origin is subtracted from the coordinates: 120 - 20 = 100 and 30 - 30 = 0. Distances and
  // speeds do not depend on it.
  s.origx = 20;
  s.origy = 30;
  addPoints({{120, 30}, {128, 30}});
  controls.length = QStringLiteral("not a number"); // not read in pixel mode
  fill();
  EXPECT_EQ(cell(2, 1), "100.0");
  EXPECT_EQ(cell(3, 1), "0.0");
  EXPECT_EQ(cell(4, 2), "8.0");
  EXPECT_EQ(cell(5, 2), "200.0");
  EXPECT_EQ(cell(6, 2), "0.0");
  EXPECT_EQ(cell(7, 2), "200.0");
}

TEST_F(FillTest, CalibratedModeShowsMillimetresAndMetresPerSecond) {
  s.distetal = 78.5f;
  addPoints({{100, 10}, {108, 10}});
  fill();
  // The scale is 1 * 10 / 78.5 = 0.12739 mm per pixel, so x = 100 shows 12.74 and a step of 8 px
  // shows 1.02. The speed is 0.001 * 1.019 / 0.04 = 0.0255 m/s, shown as 0.03.
  EXPECT_EQ(s.echelle, static_cast<float>(1.0L * 10 / 78.5L));
  EXPECT_FLOAT_EQ(s.echelle, 0.1273885f);
  EXPECT_EQ(cell(2, 1), "12.74");
  EXPECT_EQ(cell(3, 1), "1.27");
  EXPECT_EQ(cell(5, 2), "0.03");
  EXPECT_EQ(cell(4, 2), "1.02");
}

TEST_F(FillTest, StoresSingleResultsOfExtendedExpressions) {
  s.distetal = 78.5f;
  s.origx = 3;
  addPoints({{100, 10}, {107, 13}, {115, 19}});
  controls.tau = QStringLiteral("33");
  controls.length = QStringLiteral("2.5");
  fill();
  using L = long double;
  const float echelle = static_cast<float>(2.5L * 10 / L(78.5f));
  const float tau = static_cast<float>(33 * 0.001L);
  ASSERT_EQ(s.echelle, echelle);
  ASSERT_EQ(s.tau, tau);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const L dx = L(s.ptx[i + 1]) - s.ptx[i], dy = L(s.pty[i + 1]) - s.pty[i];
    EXPECT_EQ(s.tabd[i], static_cast<float>(std::sqrt(dx * dx + dy * dy) * echelle));
    EXPECT_EQ(s.tabvx[i], static_cast<float>(0.001L * echelle * dx / tau));
    EXPECT_EQ(s.tabvy[i], static_cast<float>(0.001L * echelle * dy / tau));
    // The total speed comes from the two components as stored, already rounded to single, and not
    // from dx and dy.
    const L vx = s.tabvx[i], vy = s.tabvy[i];
    EXPECT_EQ(s.tabv[i], static_cast<float>(std::sqrt(vx * vx + vy * vy)));
  }
  // Accelerations likewise start from the stored speeds; three points give two speeds and so one
  // acceleration.
  const float ax = static_cast<float>((L(s.tabvx[1]) - s.tabvx[0]) / tau);
  const float ay = static_cast<float>((L(s.tabvy[1]) - s.tabvy[0]) / tau);
  EXPECT_EQ(s.tabax[0], ax);
  EXPECT_EQ(s.tabay[0], ay);
  EXPECT_EQ(s.taba[0], static_cast<float>(std::sqrt(L(ax) * ax + L(ay) * ay)));
  EXPECT_EQ(cell(8, 3), "0.292"); // (0.0772 - 0.0676) / 0.033
  EXPECT_EQ(cell(9, 3), "0.877"); // (0.0579 - 0.0290) / 0.033
  EXPECT_EQ(cell(10, 3), "0.925");
  EXPECT_EQ(cell(2, 1), "30.89"); // (100 - 3) * 0.3184713
}

TEST_F(FillTest, OrientationFollowsTheCaptions) {
  struct Case {
    const char *xdroit, *ybas;
    int sensx, sensy;
    const char *x, *y, *vx, *vy;
  };
  // A direction is positive for the exact caption "+" alone: the last row's "+ " with a space and
  // its empty caption both give -1.
  const Case cases[] = {
      {"+", "+", 1, 1, "100.0", "50.0", "200.0", "100.0"},
      {"-", "+", -1, 1, "-100.0", "50.0", "-200.0", "100.0"},
      {"+", "-", 1, -1, "100.0", "-50.0", "200.0", "-100.0"},
      {"+ ", "", -1, -1, "-100.0", "-50.0", "-200.0", "-100.0"},
  };
  addPoints({{100, 50}, {108, 54}});
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.xdroit) + "|" + c.ybas);
    controls.xdroit = QString::fromLatin1(c.xdroit);
    controls.ybas = QString::fromLatin1(c.ybas);
    fill();
    EXPECT_EQ(s.sensx, c.sensx);
    EXPECT_EQ(s.sensy, c.sensy);
    EXPECT_EQ(cell(2, 1), c.x);
    EXPECT_EQ(cell(3, 1), c.y);
    EXPECT_EQ(cell(5, 2), c.vx);
    EXPECT_EQ(cell(6, 2), c.vy);
    // The root of 8 * 8 + 4 * 4 is 8.94 in each orientation.
    EXPECT_EQ(cell(4, 2), "8.94"); // lengths keep their sign
  }
}

TEST_F(FillTest, AccelerationsStopAtTheFirstStop) {
  // Speeds 200, 400, 0, 200, 400 px/s: one acceleration, then the loop ends.
  addPoints({{10, 5}, {18, 5}, {34, 5}, {34, 5}, {42, 5}, {58, 5}});
  fill();
  EXPECT_EQ(column(7, 6),
            (std::vector<std::string>{"", "200.0", "400.0", "0.0", "200.0", "400.0"}));
  // The pair 200 and 400 gives 200 / 0.04 = 5000. The next pair contains the stop and ends the
  // loop, so the later moving pair 200 and 400 gets no acceleration either.
  EXPECT_EQ(column(8, 6), (std::vector<std::string>{"", "", "5000.0", "", "", ""}));
  EXPECT_EQ(column(9, 6), (std::vector<std::string>{"", "", "0.0", "", "", ""}));
  EXPECT_EQ(column(10, 6), (std::vector<std::string>{"", "", "5000.0", "", "", ""}));
}

TEST_F(FillTest, AccelerationsFillEveryPairOfMovingIntervals) {
  // Steps of 8, 16 and 24 pixels give speeds of 200, 400 and 600, hence two equal accelerations of
  // 5000, placed in the rows of the third and fourth points.
  addPoints({{10, 5}, {18, 5}, {34, 5}, {58, 5}});
  fill();
  EXPECT_EQ(column(8, 5), (std::vector<std::string>{"", "", "5000.0", "5000.0", ""}));
  EXPECT_EQ(s.derligne, 4);
}

TEST_F(FillTest, ZeroTimeStepKeepsTheRows) {
  addPoints({{100, 50}, {108, 50}, {120, 50}});
  fill();
  // Copies of the grid and the state after a good fill, to compare with after the refused ones.
  const MemoryCells before = gril;
  const AnalysisState filled = s;
  // 1e-50 is not zero as typed but becomes 0 when stored in single precision, so it counts as a
  // zero step as well.
  for (const char *tau : {"0", "", "1e-50", " -0 "}) {
    SCOPED_TRACE(tau);
    controls.tau = QString::fromLatin1(tau);
    // The new direction, the new scale and the changed point would all alter the rows if these
    // were rebuilt.
    controls.xdroit = QStringLiteral("-");
    s.distetal = 50; // headers change, rows stay
    s.ptx[0] = 1;
    EXPECT_EQ(fill(), FillResult::ZeroTimeStep);
    // An empty box is filled in with "0"; other texts stay as typed.
    EXPECT_EQ(controls.tau.toStdString(), *tau ? tau : "0");
    EXPECT_EQ(s.tau, 0.0f);
    EXPECT_EQ(s.echelle, static_cast<float>(10.0L / 50));
    EXPECT_EQ(cell(2, 0), "X (mm)");
    EXPECT_EQ(controls.checks[2].toStdString(), "X (mm)");
    for (int r = 1; r < analysis::kTableRows; ++r)
      for (int c = 0; c < 11; ++c)
        ASSERT_EQ(gril.cell(c, r), before.cell(c, r)) << c << "," << r;
    // Still the direction of the earlier fill, because the captions are read after the check of
    // the time step.
    EXPECT_EQ(s.sensx, 1);
    EXPECT_EQ(s.derligne, 3);
    EXPECT_EQ(s.tabvx[0], filled.tabvx[0]);
  }
}

TEST_F(FillTest, BadStandardLengthStopsAfterTheCalibratedHeaders) {
  // Puts known texts in the grid; the "old" marks set next show which steps a later fill reached.
  fill(); // pixel headers, "t (ms)"
  gril.setCell(1, 0, QStringLiteral("old"));
  controls.checks[2] = QStringLiteral("old");
  s.distetal = 78.5f;
  controls.tau = QString();
  for (const char *length : {"", "abc", "1.0.0"}) {
    SCOPED_TRACE(length);
    controls.length = QString::fromLatin1(length);
    EXPECT_EQ(fillError(), "'" + std::string(length) + "' is not a valid floating point value");
    // The X header is written before the length is read, while the time header and the check
    // captions come after it and keep their marks.
    EXPECT_EQ(cell(2, 0), "X (mm)");
    EXPECT_EQ(cell(1, 0), "old");
    EXPECT_EQ(controls.tau, QString()); // not yet made "0"
    EXPECT_EQ(controls.checks[2].toStdString(), "old");
    // The rows of the first fill are not cleared by the failure.
    EXPECT_EQ(cell(1, 1), "0");
  }
}

TEST_F(FillTest, BadTimeStepStopsAfterTheTimeHeader) {
  addPoints({{100, 50}});
  gril.setCell(1, 0, QStringLiteral("old"));
  controls.tau = QStringLiteral("quarante");
  EXPECT_EQ(fillError(), "'quarante' is not a valid floating point value");
  // The time header and the unit headers are in place before the time step is read; the check
  // captions and the rows come later and are untouched.
  EXPECT_EQ(cell(1, 0), "t (ms)");
  EXPECT_EQ(cell(2, 0), "X (px)");
  EXPECT_EQ(controls.checks[1], QString());
  EXPECT_EQ(cell(0, 1), "");
  EXPECT_EQ(s.echelle, 1.0f);
}

TEST_F(FillTest, FrenchLocaleReadsAndWritesCommas) {
  // Overrides the fixture's English locale until the end of this test. Both reading and writing
  // follow it, so a decimal point is refused here.
  LocaleGuard french(LocaleGuard::french());
  s.distetal = 78.5f;
  addPoints({{100, 10}, {108, 10}});
  controls.tau = QStringLiteral("33,5");
  EXPECT_EQ(fill(), FillResult::Filled);
  EXPECT_EQ(s.tau, static_cast<float>(33.5L * 0.001L));
  EXPECT_EQ(cell(2, 1), "12,74");
  // Half of 33.5 is 16.75, which is shown as 17.
  EXPECT_EQ(cell(1, 2), "17");
  controls.tau = QStringLiteral("33.5");
  EXPECT_EQ(fillError(), "'33.5' is not a valid floating point value");
  controls.tau = QStringLiteral("40");
  controls.length = QStringLiteral("1.5");
  EXPECT_EQ(fillError(), "'1.5' is not a valid floating point value");
}

TEST_F(FillTest, RebuildClearsRowsOfAnEarlierLongerList) {
  addPoints({{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}});
  fill();
  // A zero x in slot 2 cuts the list to two points, though slots 3 and 4 still hold values.
  s.ptx[2] = 0;
  fill();
  EXPECT_EQ(s.derligne, 2);
  EXPECT_EQ(column(0, 3), (std::vector<std::string>{"pt0", "pt1", ""}));
  EXPECT_TRUE(rowsEmptyFrom(3));
}

TEST_F(FillTest, ZeroXInSlotZeroShowsNoPoint) {
  addPoints({{0, 10}, {20, 2}, {30, 3}});
  fill();
  EXPECT_EQ(cell(1, 1), "0");
  EXPECT_TRUE(rowsEmptyFrom(2));
  EXPECT_EQ(s.derligne, 0);
}

TEST_F(FillTest, FullListGetsAnExtraRow) {
  // Fills each slot, leaving no zero x to mark the end, so the list ends with the array. The x
  // values rise by 1, giving a constant speed of 1 / 0.04 = 25 and no acceleration.
  for (int i = 0; i < analysis::kPointSlots; ++i) {
    s.ptx[i] = static_cast<float>(i + 1);
    s.pty[i] = 1;
  }
  fill();
  // One header row and 201 points.
  ASSERT_EQ(gril.rowCount(), 202);
  EXPECT_EQ(s.derligne, 201);
  EXPECT_EQ(cell(0, 201), "pt200");
  EXPECT_EQ(cell(1, 201), "7980"); // 199.5 * 40 ms
  EXPECT_EQ(cell(2, 201), "201.0");
  EXPECT_EQ(cell(5, 201), "25.0");
  EXPECT_EQ(cell(8, 201), "0.0");
  EXPECT_EQ(s.tabd[199], 1.0f);
  EXPECT_EQ(s.tabd[200], 0.0f); // no interval after the last point

  // Ends the list after three points; the grid returns to its normal height and the rows from 4 on
  // are emptied.
  s.ptx[3] = 0;
  fill();
  EXPECT_EQ(gril.rowCount(), analysis::kTableRows);
  EXPECT_TRUE(rowsEmptyFrom(4));
}

TEST_F(FillTest, ValuesTooLargeForSingleRaiseOverflow) {
  addPoints({{10, 1}, {18, 1}});
  // 1e-42 ms is 1e-45 s, which rounds to the smallest single value above zero. It passes the zero
  // check, but 8 px divided by it exceeds the single range of about 3.4e38.
  controls.tau = QStringLiteral("1e-42"); // a denormal time step: 8 px in it is too fast
  try {
    fill();
    ADD_FAILURE() << "no error";
  } catch (const rtl::EOverflow &e) {
    EXPECT_EQ(e.message(), "Floating point overflow");
  }
  EXPECT_EQ(cell(4, 2), "8.0"); // written before the failing store
  // Here the time step itself, 1e77 s, is too large to be stored.
  controls.tau = QStringLiteral("1e80");
  EXPECT_THROW(fill(), rtl::EOverflow);
}

} // namespace
