/*
 * Checks the values table that comcalc fills from the points, the time step, the calibration and
 * the choices on the trajectory tab, and the chart refreshed after it. Tests set those inputs,
 * click the button and read cells by column and row, with the headings in row 0. A zero time step
 * leaves the old rows and still refreshes the chart, while a text that is not a number stops
 * before the refresh. Expected figures rest on the start values of 40 ms and length 1 unless a
 * test sets others.
 */
#include "analysis_window.h"

#include "platform/forms/speed_button.h"
#include "support/locale_guard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtCharts/QScatterSeries>

namespace {

using ValuesTableTest = AnalysisWindowTest;

const QString kZeroStep = QString::fromUtf8("L'intervalle de temps entre deux points est nul");

TEST_F(ValuesTableTest, AFillThroughTheButtonWritesTheGridTheCaptionsAndTheChart) {
  setSteadyPoints();
  form1->table().comcalc->click();

  // The text after << is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.log().front().toStdString();
  const QStringList headers = {QString::fromUtf8("Numéro point"),
                               "t (ms)",
                               "X (px)",
                               "Y (px)",
                               "d (px)",
                               "Vx (px/s)",
                               "Vy (px/s)",
                               "V (px/s)",
                               QString::fromUtf8("ax (px/s²)"),
                               QString::fromUtf8("ay (px/s²)"),
                               QString::fromUtf8("a (px/s²)")};
  for (int c = 0; c <= 10; ++c)
    EXPECT_EQ(cell(c, 0), headers[c]) << c;
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(form1->chart().ch[k]->text(), headers[k]) << k;

  // Times after the first are the middles of the 40 ms steps: 20, 60, up to 140 for pt4. Speed
  // needs two points, 8 px in 0.04 s being 200 px/s, so pt0 has none; acceleration needs two
  // speeds and starts at pt2.
  const struct {
    int row;
    QStringList cells; // columns 0 to 10
  } rows[] = {
      {1, {"pt0", "0", "100.0", "50.0", "", "", "", "", "", "", ""}},
      {2, {"pt1", "20", "108.0", "50.0", "8.0", "200.0", "0.0", "200.0", "", "", ""}},
      {3, {"pt2", "60", "116.0", "50.0", "8.0", "200.0", "0.0", "200.0", "0.0", "0.0", "0.0"}},
      {5, {"pt4", "140", "132.0", "50.0", "8.0", "200.0", "0.0", "200.0", "0.0", "0.0", "0.0"}},
      {6, {"", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const auto &r : rows)
    for (int c = 0; c <= 10; ++c)
      EXPECT_EQ(cell(c, r.row), r.cells[c]) << "cell " << c << ", " << r.row;
  EXPECT_EQ(form1->st.derligne, 5);

  // The fill ends with the chart refresh on the default ticks.
  EXPECT_EQ(form1->st.colx, 1);
  // Column 1 is the time and 5 is Vx. The first row has no Vx, yet it counts among the 5 points of
  // the series.
  EXPECT_EQ(form1->st.coly, 5);
  EXPECT_EQ(form1->chart().Series1->count(), 5);
}

TEST_F(ValuesTableTest, TheOrientationAndTheOriginComeFromTheTrajectoryTab) {
  setPoints({{100, 50}, {108, 58}});
  form1->trajectory().xdroit->click();
  form1->trajectory().ybas->click();
  form1->trajectory().comorigine->click();
  form1->onpic2down(Qt::LeftButton, 20, 10);
  form1->table().comcalc->click();

  // The origin is (20, 10) and both axes are reversed: X is -(100 - 20) = -80, Y is -(50 - 10) =
  // -40. Eight pixels in 0.04 s give -200 on each axis.
  EXPECT_EQ(cell(2, 1), "-80.0");
  EXPECT_EQ(cell(3, 1), "-40.0");
  EXPECT_EQ(cell(5, 2), "-200.0");
  EXPECT_EQ(cell(6, 2), "-200.0");
}

TEST_F(ValuesTableTest, AZeroTimeStepWarnsKeepsTheRowsAndStillRefreshesTheChart) {
  setSteadyPoints();
  form1->table().comcalc->click();
  ASSERT_EQ(cell(0, 5), "pt4");

  // A new point and new ticks, so it shows which part takes effect: the grid must stay at 100.0,
  // while the chart changes its columns.
  setPoints({{300, 300}});
  tickOnly({1, 2});
  for (const QString &step : {QString("0"), QString(), QString("-0"), QString(" 0 ")}) {
    dialogs.clear();
    form1->trajectory().tautxt->setText(step);
    form1->table().comcalc->click();

    ASSERT_EQ(dialogs.shown.size(), 1u) << step.toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Message);
    EXPECT_EQ(dialogs.shown[0].text, kZeroStep);
    EXPECT_EQ(dialogs.shown[0].caption, "Attention");
    EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, forms::MsgButtons::OK);
    EXPECT_EQ(cell(0, 5), "pt4");
    EXPECT_EQ(cell(2, 1), "100.0");
    // Refreshed with the new ticks from the rows kept: X against t.
    EXPECT_EQ(form1->st.coly, 2);
    ASSERT_EQ(form1->chart().Series1->count(), 5);
    EXPECT_EQ(form1->chart().Series1->at(4), QPointF(140, 132));
  }
}

TEST_F(ValuesTableTest, AnEmptyTimeStepBoxBecomesZero) {
  form1->trajectory().tautxt->clear();
  form1->table().comcalc->click();
  EXPECT_EQ(form1->trajectory().tautxt->text(), "0");
  EXPECT_EQ(dialogs.shown.front().text, kZeroStep);
}

TEST_F(ValuesTableTest, ConversionErrorsReachTheErrorBoxAndSkipTheChart) {
  // Where the failure comes decides what is already written. With distance 0 the length is not
  // read and the time heading is in place when the step fails; with a calibration the length is
  // converted before any heading appears.
  const struct {
    float distetal;
    const char *tau, *length, *error, *timeHeader;
  } cases[] = {
      {0, "abc", "1", "'abc' is not a valid floating point value", "t (ms)"},
      {0, "4O", "1", "'4O' is not a valid floating point value", "t (ms)"},
      {78.5f, "40", "", "'' is not a valid floating point value", ""},
      {78.5f, "40", "un", "'un' is not a valid floating point value", ""},
  };
  for (const auto &c : cases) {
    // A fresh window for each case, so that a heading found in the grid comes from this fill.
    restart();
    setSteadyPoints();
    form1->st.distetal = c.distetal;
    form1->trajectory().tautxt->setText(c.tau);
    form1->trajectory().longetalontxt->setText(c.length);
    form1->table().comcalc->click();

    ASSERT_EQ(dialogs.shown.size(), 1u) << c.error;
    EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, c.error);
    EXPECT_EQ(cell(1, 0), c.timeHeader) << c.error;
    EXPECT_TRUE(cell(0, 1).isEmpty());
    // No refresh: the chart's choice is still the start one.
    EXPECT_EQ(form1->st.colx, 0);
    EXPECT_EQ(form1->chart().Series1->count(), 0);
  }
}

// No distance has been taken, so the table is in pixels and the length text is never converted.
TEST_F(ValuesTableTest, TheStandardLengthBoxIsIgnoredInPixelMode) {
  setSteadyPoints();
  form1->trajectory().longetalontxt->setText("pas un nombre");
  form1->table().comcalc->click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(cell(2, 0), "X (px)");
}

TEST_F(ValuesTableTest, CalibratedModeUsesTheDistanceTakenOnTheTrajectoryTab) {
  setPoints({{100, 0.5f}, {108, 0.5f}});
  form1->st.etalx[1] = 50; // first point (0, 0), second (50, 0): 50 pixels for 1 cm
  // The right press measures the 50 pixels and stores them; the table reads the stored distance,
  // not the two ends.
  form1->onpic2down(Qt::RightButton, 0, 0);
  dialogs.clear();
  form1->table().comcalc->click();
  EXPECT_EQ(cell(2, 0), "X (mm)");
  // 1 cm over 50 pixels is 0.2 mm a pixel: 100 px gives 20 mm and 8 px gives 1.6 mm. Over 40 ms
  // that is 0.04 mm/ms, the same as 0.04 m/s.
  EXPECT_EQ(cell(2, 1), "20.0");
  EXPECT_EQ(cell(4, 2), "1.6");
  EXPECT_EQ(cell(5, 2), "0.04");
  EXPECT_EQ(form1->chart().ch[5]->text(), "Vx (m/s)");
}

TEST_F(ValuesTableTest, AListOfAllSlotsMakesTheGridOneRowTaller) {
  std::vector<QPointF> points;
  // X starts at 1, because a zero X would end the list at once.
  for (int i = 0; i < 201; ++i)
    points.push_back({1.0 + i, 10});
  setPoints(points);
  form1->table().comcalc->click();

  // 201 points and the heading row. The last time is 200 * 40 - 20 = 7980.
  EXPECT_EQ(form1->table().gril->rowCount(), 202);
  EXPECT_EQ(cell(0, 201), "pt200");
  EXPECT_EQ(cell(2, 201), "201.0");
  EXPECT_EQ(cell(1, 201), "7980");
  EXPECT_EQ(form1->st.derligne, 201);
  EXPECT_EQ(form1->chart().Series1->count(), 201);
}

TEST_F(ValuesTableTest, TheFrenchLocaleFillsAndChartsWithCommas) {
  LocaleGuard french(LocaleGuard::french());
  setSteadyPoints();
  form1->trajectory().tautxt->setText("40,0");
  form1->table().comcalc->click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(cell(5, 2), "200,0");
  ASSERT_EQ(form1->chart().Series1->count(), 5);
  // The cell reads "200,0" and must be charted as 200, so the comma has to work both when the
  // table is written and when the chart is drawn.
  EXPECT_EQ(form1->chart().Series1->at(1), QPointF(20, 200));

  // Under this locale the point is no decimal separator, so the same number written with it is
  // refused.
  form1->trajectory().tautxt->setText("40.0");
  form1->table().comcalc->click();
  EXPECT_EQ(dialogs.log(),
            std::vector<QString>{"error:'40.0' is not a valid floating point value"});
}

} // namespace
