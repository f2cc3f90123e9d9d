/*
 * Checks which two columns of the values table the chart draws, how it titles and scales its axes,
 * and how it turns cells into points. A test sets points, clicks comcalc to fill the table and
 * draw, then changes ticks or cells and clicks comactu to redraw. The results are read back from
 * the series, its axes, the form's state and the recorded dialogs.
 */
#include "analysis_window.h"

#include <QPushButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

namespace {

const QString kTwoColumns = QStringLiteral("Il faut deux colonnes");

class ChartTest : public AnalysisWindowTest {
protected:
  // Gives null when the series has no axis in that direction; title() dereferences the result, so
  // it needs both axes attached.
  QValueAxis *axis(Qt::Orientation o) const {
    for (QAbstractAxis *a : form1->chart().Series1->attachedAxes())
      if (a->orientation() == o) return qobject_cast<QValueAxis *>(a);
    return nullptr;
  }
  QString title(Qt::Orientation o) const { return axis(o)->titleText(); }
  QList<QPointF> points() const { return form1->chart().Series1->points(); }
  // Clearing the dialogs after the fill leaves only those of the later redraw for a test to check.
  void fill() {
    form1->table().comcalc->click();
    dialogs.clear();
  }
};

TEST_F(ChartTest, TheDefaultChoiceChartsVxAgainstTime) {
  setSteadyPoints();
  fill();

  // Eight pixels at 200 px/s take 40 ms, so 20, 60, 100 and 140 are the middles of the four
  // intervals. No interval comes before the first point, which is charted at (0, 0).
  const QList<QPointF> expected = {{0, 0}, {20, 200}, {60, 200}, {100, 200}, {140, 200}};
  EXPECT_EQ(points(), expected);
  EXPECT_EQ(title(Qt::Horizontal), "t (ms)");
  EXPECT_EQ(title(Qt::Vertical), "Vx (px/s)");
  EXPECT_EQ(form1->chart().Series1->color(), QColor(Qt::blue));
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(form1->st.colchoix[k], k == 1 || k == 5 ? 1 : 0) << k;

  // Every pointer lies inside the axes, clear of their ends.
  EXPECT_LT(axis(Qt::Horizontal)->min(), 0);
  EXPECT_GT(axis(Qt::Horizontal)->max(), 140);
  EXPECT_LT(axis(Qt::Vertical)->min(), 0);
  EXPECT_GT(axis(Qt::Vertical)->max(), 200);
}

TEST_F(ChartTest, PointersAreSmallDarkBlueCrossesWithoutALegend) {
  setSteadyPoints();
  fill();
  const QScatterSeries &s = *form1->chart().Series1;
  EXPECT_EQ(s.markerSize(), 5);
  const QImage cross = s.lightMarker();
  ASSERT_EQ(cross.size(), QSize(5, 5));
  const QColor pen(0, 0, 160);
  // The arms of the cross are the middle row and middle column of the 5 by 5 image; (0, 0) and (4,
  // 1), checked below, lie on neither and must be transparent.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cross.pixelColor(i, 2), pen) << i;
    EXPECT_EQ(cross.pixelColor(2, i), pen) << i;
  }
  EXPECT_EQ(cross.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(cross.pixelColor(4, 1).alpha(), 0);
  EXPECT_FALSE(form1->chart().Chart1->chart()->legend()->isVisible());
  EXPECT_FALSE(s.pointLabelsVisible());
}

// The ticks are listed higher column first, so the result cannot come from the order of ticking:
// {7, 1} must still give colx 1 and coly 7.
TEST_F(ChartTest, TheLowerColumnAlwaysGoesAcross) {
  const struct {
    std::initializer_list<int> ticks;
    int colx, coly;
    const char *across, *up;
  } cases[] = {
      {{7, 1}, 1, 7, "t (ms)", "V (px/s)"},
      {{3, 2}, 2, 3, "X (px)", "Y (px)"},
      {{10, 4}, 4, 10, "d (px)", "a (px/s²)"},
      {{9, 8}, 8, 9, "ax (px/s²)", "ay (px/s²)"},
  };
  setSteadyPoints();
  fill();
  for (const auto &c : cases) {
    tickOnly(c.ticks);
    form1->chart().comactu->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form1->st.colx, c.colx);
    EXPECT_EQ(form1->st.coly, c.coly);
    EXPECT_EQ(title(Qt::Horizontal), QString::fromUtf8(c.across));
    EXPECT_EQ(title(Qt::Vertical), QString::fromUtf8(c.up));
    EXPECT_EQ(points().size(), 5);
  }
}

TEST_F(ChartTest, EmptyCellsRepeatTheRowAboveOrZero) {
  setSteadyPoints();
  fill();
  // At a steady speed the computed accelerations are zero as well, so blank and filled rows give
  // the same point.
  tickOnly({8, 9});
  form1->chart().comactu->click();
  // No acceleration on rows 1 and 2.
  EXPECT_EQ(points(), (QList<QPointF>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));

  // Column 2 is X and column 3 is Y. The blank Y in row 2 takes the 7 above it, giving (108, 7),
  // and the blank X in row 3 takes 108, giving (108, 50).
  form1->table().gril->setCell(3, 1, "7.0");
  form1->table().gril->setCell(3, 2, QString());
  form1->table().gril->setCell(2, 3, QString());
  tickOnly({2, 3});
  form1->chart().comactu->click();
  EXPECT_EQ(points(), (QList<QPointF>{{100, 7}, {108, 7}, {108, 50}, {124, 50}, {132, 50}}));
}

TEST_F(ChartTest, NotTwoTicksSaysSoAndRedrawsThePreviousPair) {
  setSteadyPoints();
  fill();
  tickOnly({2, 3});
  form1->chart().comactu->click();
  const QList<QPointF> trajectory = points();
  ASSERT_EQ(trajectory.size(), 5);
  form1->table().gril->setCell(2, 1, "90.0"); // the redraw reads the table afresh

  const std::initializer_list<int> wrong[] = {{}, {6}, {2, 3, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  for (const auto &ticks : wrong) {
    dialogs.clear();
    tickOnly(ticks);
    form1->chart().comactu->click();
    ASSERT_EQ(dialogs.shown.size(), 1u) << ticks.size() << " ticks";
    EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Message);
    EXPECT_EQ(dialogs.shown[0].text, kTwoColumns);
    EXPECT_EQ(dialogs.shown[0].caption, "Construction de graphique");
    EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, forms::MsgButtons::OK);
    // The refused ticks are still recorded in colchoix, while colx and coly keep the last valid
    // pair, and it is that pair the redraw uses.
    EXPECT_EQ(form1->st.colx, 2);
    EXPECT_EQ(form1->st.coly, 3);
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(form1->st.colchoix[k], std::count(ticks.begin(), ticks.end(), k)) << k;
    EXPECT_EQ(points().size(), 5);
    EXPECT_EQ(points().front(), QPointF(90, 50));
    EXPECT_EQ(title(Qt::Horizontal), "X (px)");
  }
}

TEST_F(ChartTest, PointsAreHeldInAscendingXEqualXInOrderOfAddition) {
  // Three points share X 200 with Y 20, 50 and 5; they must keep that order, which a sort on Y as
  // well would change.
  setPoints({{300, 10}, {200, 20}, {250, 30}, {100, 40}, {200, 50}, {200, 5}});
  fill();
  tickOnly({2, 3});
  form1->chart().comactu->click();
  EXPECT_EQ(points(),
            (QList<QPointF>{{100, 40}, {200, 20}, {200, 50}, {200, 5}, {250, 30}, {300, 10}}));
}

TEST_F(ChartTest, NothingIsDrawnBeforeAPairIsChosen) {
  // Before any fill: the default pair, no row, no point, no title.
  form1->chart().comactu->click();
  // The default ticks already make a valid pair, so no message is due even though the table is
  // empty.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(points().isEmpty());
  EXPECT_TRUE(title(Qt::Horizontal).isEmpty());
  EXPECT_TRUE(title(Qt::Vertical).isEmpty());

  // Rows but no pair yet: the series is cleared and stays empty.
  restart();
  setSteadyPoints();
  // With a single tick the drawing that follows the fill is refused, and colx stays at 0 because
  // no earlier pair exists to fall back on.
  tickOnly({1});
  form1->table().comcalc->click();
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"message:" + kTwoColumns});
  EXPECT_EQ(form1->st.colx, 0);
  EXPECT_TRUE(points().isEmpty());
  EXPECT_TRUE(title(Qt::Horizontal).isEmpty());
}

TEST_F(ChartTest, ACellThatIsNotANumberStopsTheRedrawAtItsRow) {
  setSteadyPoints();
  fill();
  // The header of the t column is changed as well, so the title check below shows that the stopped
  // redraw left the axis title as it was.
  form1->table().gril->setCell(1, 0, "renamed");
  form1->table().gril->setCell(5, 3, "abc");
  form1->chart().comactu->click();

  EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:'abc' is not a valid floating point value"});
  // Rows 1 and 2 were added before row 3 failed, and they stay in the series.
  EXPECT_EQ(points(), (QList<QPointF>{{0, 0}, {20, 200}}));
  EXPECT_EQ(title(Qt::Horizontal), "t (ms)");
}

TEST_F(ChartTest, ValuesAreTakenInSinglePrecision) {
  setSteadyPoints();
  fill();
  form1->table().gril->setCell(5, 2, "0.1");
  // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216. It is also the
  // largest X, which puts this row last in the ascending series, where back() finds it.
  form1->table().gril->setCell(1, 2, "16777217");
  form1->chart().comactu->click();
  EXPECT_EQ(points().back(), QPointF(16777216.0, double(0.1f)));
}

} // namespace
