// The marking layer: point and calibration clicks, "Recommencer", and what the layer shows.
#include "marking_fixture.h"

#include <QPainter>
#include <QPushButton>
#include <set>

namespace {

// One user action on the first tab.
struct Step {
  // The coordinates count only for Left and Right; the two button steps leave them at 0.
  enum Kind { Left, Right, Etalon, Restart } kind;
  int x = 0, y = 0;
};
Step press(int x, int y) {
  return {Step::Left, x, y};
}
Step rpress(int x, int y) {
  return {Step::Right, x, y};
}
const Step etalonBtn{Step::Etalon};
const Step restartBtn{Step::Restart};

// A row of steps and the state expected after them. Each case is replayed on a new window and
// compared with the form's state, the button and the point grid.
struct SequenceCase {
  const char *name;
  std::vector<Step> steps;
  // A closing {0, 0} checks that the slot after the last point was left untouched.
  std::vector<QPoint> slotValues; // ptx, pty of the first slots, in order
  // The length a walk over the list finds, which can be less than nbpt: a point with x 0 ends the
  // walk. Clicks at (5, 5), (0, 7) and (9, 9) give a length of 1 but an nbpt of 3.
  int listLength;
  int nbpt;
  // How far the current calibration series has got: 2 after a pair, and back to 0 once a further
  // click has released the button.
  int netal;
  QPoint etal0, etal1;
  bool etalonDown;
  // The grid lists every point taken, including those behind a point that ends the walk.
  std::vector<QString> rows;
};

} // namespace

TEST_F(MarkingTest, ClickSequencesLeaveTheirState) {
  // clang-format off
  const std::vector<SequenceCase> cases = {
      {"three points",
       {press(100, 50), press(200, 80), press(300, 120)},
       {{100, 50}, {200, 80}, {300, 120}, {0, 0}}, 3, 3, 0, {}, {}, false,
       {"pt0 100 50", "pt1 200 80", "pt2 300 120"}},
      {"a right press changes nothing",
       {press(100, 50), rpress(200, 80)},
       {{100, 50}, {0, 0}}, 1, 1, 0, {}, {}, false, {"pt0 100 50"}},
      {"a double click takes the same pixel twice",
       {press(7, 9), press(7, 9)},
       {{7, 9}, {7, 9}}, 2, 2, 0, {}, {}, false, {"pt0 7 9", "pt1 7 9"}},
      {"a click in the leftmost column ends the list",
       {press(5, 5), press(0, 7), press(9, 9)},
       {{5, 5}, {0, 7}, {9, 9}}, 1, 3, 0, {}, {}, false, {"pt0 5 5", "pt1 0 7", "pt2 9 9"}},
      {"a calibration pair",
       {etalonBtn, press(10, 20), press(40, 60)},
       {{0, 0}}, 0, 0, 2, {10, 20}, {40, 60}, true, {}},
      {"the third calibration click only releases the button",
       {etalonBtn, press(10, 20), press(40, 60), press(70, 80)},
       {{0, 0}}, 0, 0, 0, {10, 20}, {40, 60}, false, {}},
      {"a new series starts by clearing the pair",
       {etalonBtn, press(10, 20), press(40, 60), press(70, 80), etalonBtn, press(90, 95)},
       {{0, 0}}, 0, 0, 1, {90, 95}, {0, 0}, true, {}},
      {"released by hand after a pair, the next click only releases",
       {etalonBtn, press(10, 20), press(40, 60), etalonBtn, etalonBtn, press(5, 5)},
       {{0, 0}}, 0, 0, 0, {10, 20}, {40, 60}, false, {}},
      {"a series interrupted by a point goes on where it stopped",
       {etalonBtn, press(10, 20), etalonBtn, press(30, 30), etalonBtn, press(40, 60)},
       {{30, 30}, {0, 0}}, 1, 1, 2, {10, 20}, {40, 60}, true, {"pt0 30 30"}},
      {"Recommencer after points and a pair",
       {press(100, 50), press(200, 80), press(300, 120), etalonBtn, press(10, 20),
        press(40, 60), restartBtn},
       {{0, 0}, {0, 0}, {0, 0}}, 0, 0, 0, {}, {}, true, {}},
      {"Recommencer then a point fills slot 0",
       {press(100, 50), press(200, 80), restartBtn, press(3, 4)},
       {{3, 4}, {0, 0}}, 1, 1, 0, {}, {}, false, {"pt0 3 4"}},
  };
  // clang-format on
  for (const SequenceCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework runs these once per test, not per case, so they are called by hand to
    // keep one case's points and marks out of the next.
    TearDown();
    SetUp();
    for (const Step &s : c.steps) {
      switch (s.kind) {
      case Step::Left:
        click(s.x, s.y);
        break;
      case Step::Right:
        QTest::mouseClick(form1->marking().pic, Qt::RightButton, {}, QPoint(s.x, s.y));
        break;
      case Step::Etalon:
        QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
        break;
      case Step::Restart:
        QTest::mouseClick(form1->marking().comrestart, Qt::LeftButton);
        break;
      }
    }
    const auto &st = form1->st;
    for (size_t i = 0; i < c.slotValues.size(); ++i) {
      EXPECT_EQ(st.ptx[i], c.slotValues[i].x()) << "slot " << i;
      EXPECT_EQ(st.pty[i], c.slotValues[i].y()) << "slot " << i;
    }
    EXPECT_EQ(st.listLength(), c.listLength);
    EXPECT_EQ(st.nbpt, c.nbpt);
    EXPECT_EQ(st.netal, c.netal);
    EXPECT_EQ(QPoint(st.etalx[0], st.etaly[0]), c.etal0);
    EXPECT_EQ(QPoint(st.etalx[1], st.etaly[1]), c.etal1);
    // The bitwise or is zero only if both coordinates are zero, so one check covers the two
    // arrays.
    for (int k = 2; k < analysis::kCalibrationSlots; ++k)
      EXPECT_EQ(st.etalx[k] | st.etaly[k], 0);
    EXPECT_EQ(form1->marking().cometalon->down(), c.etalonDown);
    EXPECT_EQ(rows(), c.rows);
    // rows() stops at the first empty row while filledRows() counts over the whole grid; equal
    // numbers mean that no text is left further down.
    EXPECT_EQ(filledRows(), static_cast<int>(c.rows.size()));
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

TEST_F(MarkingTest, TheListStopsAt199PointsButEveryClickDrawsItsRing) {
  // The points go from x 10 to 10 + 3 * 198 = 604, all on row 10, so the extra click at (620, 400)
  // lands clear of their marks.
  for (int i = 0; i < 199; ++i)
    click(10 + 3 * i, 10);
  EXPECT_EQ(form1->st.nbpt, 199);
  click(620, 400);
  const auto &st = form1->st;
  EXPECT_EQ(st.nbpt, 199);
  EXPECT_EQ(st.listLength(), 199);
  EXPECT_EQ(st.ptx[198], 10 + 3 * 198);
  // The slots behind the last point must stay zero, since a zero x is what ends a walk over the
  // list.
  for (int slot : {199, 200}) {
    EXPECT_EQ(st.ptx[slot], 0) << slot;
    EXPECT_EQ(st.pty[slot], 0) << slot;
  }
  EXPECT_EQ(form2->grillpt->cell(0, 199), "pt198");
  EXPECT_EQ(filledRows(), 199);
  EXPECT_FALSE(marksAt(620, 400).empty());

  // "Recommencer" paints out the list's marks only: the 200th ring stays.
  QTest::mouseClick(form1->marking().comrestart, Qt::LeftButton);
  // What is left must lie in the box of the extra click, from 620 - 2 = 618 up to but not
  // including 622, and likewise 398 to 402 in y.
  const std::vector<Pixel> left = marks();
  ASSERT_FALSE(left.empty());
  for (const Pixel &p : left) {
    EXPECT_GE(p.at.x(), 618);
    EXPECT_LT(p.at.x(), 622);
    EXPECT_GE(p.at.y(), 398);
    EXPECT_LT(p.at.y(), 402);
  }
}

TEST_F(MarkingTest, CreationStepsHideTheMarkersAndGiveAWhiteTransparentLayer) {
  // Markers shown and a black layer are the opposite of the expected result, so the checks below
  // can only pass if the two calls did their work.
  form1->marking().cercle->show();
  form1->marking().rectangle->show();
  layer().fill(Qt::black);
  form1->hideMarkers();
  form1->prepareLayer();
  EXPECT_TRUE(form1->marking().cercle->isHidden());
  EXPECT_TRUE(form1->marking().rectangle->isHidden());
  EXPECT_EQ(layer().size(), QSize(640, 480));
  EXPECT_TRUE(marks().empty());
  EXPECT_EQ(form1->marking().pic->canvas().pen().color, QColor(Qt::black));
  EXPECT_EQ(form1->marking().pic->canvas().brush().color, QColor(Qt::white));
}

TEST_F(MarkingTest, MarksAreRingsInTheirBoxAndPaintingOutLeavesTheLayerWhite) {
  struct Case {
    const char *name;
    std::vector<Step> steps;
    QRgb colour;
  };
  // The box of (2, 2) runs from 0 to 3 and just fits the corner, while that of (639, 479) runs
  // from 637 to 640 and is cut by the edges of the 640 by 480 layer.
  const Case cases[] = {
      {"point marks", {press(100, 50), press(2, 2), press(639, 479)}, 0x000000},
      {"calibration marks", {etalonBtn, press(100, 50), press(300, 200)}, 0xFF0000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const Step &s : c.steps)
      s.kind == Step::Etalon ? QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton)
                             : click(s.x, s.y);
    for (const Step &s : c.steps) {
      if (s.kind != Step::Left) continue;
      const std::vector<Pixel> ring = marksAt(s.x, s.y);
      // The bound is low enough to hold for the ring cut off at the corner too.
      EXPECT_GE(ring.size(), 4u) << s.x << "," << s.y;
      for (const Pixel &p : ring)
        EXPECT_EQ(p.rgb, c.colour);
    }
    // Nothing outside the boxes.
    size_t inBoxes = 0;
    // Adding up the boxes is valid only because the clicked points lie far apart; a pixel shared
    // by two boxes would be counted twice.
    for (const Step &s : c.steps)
      if (s.kind == Step::Left) inBoxes += marksAt(s.x, s.y).size();
    EXPECT_EQ(marks().size(), inBoxes);
    // The centre of a ring keeps the white ground.
    EXPECT_EQ(layer().pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu);

    QTest::mouseClick(form1->marking().comrestart, Qt::LeftButton);
    EXPECT_TRUE(marks().empty());
  }
}

TEST_F(MarkingTest, ANewCalibrationSeriesPaintsOutThePreviousPair) {
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  click(100, 50);
  click(300, 200);
  click(5, 5); // releases
  EXPECT_FALSE(form1->marking().cometalon->down());
  // The releasing click at (5, 5) draws nothing, and the old pair stays on the layer until the
  // first click of the next series.
  EXPECT_EQ(marks().size(), marksAt(100, 50).size() + marksAt(300, 200).size());
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  click(400, 300);
  EXPECT_TRUE(marksAt(100, 50).empty());
  EXPECT_TRUE(marksAt(300, 200).empty());
  EXPECT_FALSE(marksAt(400, 300).empty());
  EXPECT_EQ(marks().size(), marksAt(400, 300).size());
}

TEST_F(MarkingTest, RecommencerRoundsHalfwayBoxesToEven) {
  // A point read from a file may lie between pixels: 10.5 - 2 = 8.5 goes to 8, 12.5 to 12.
  form1->st.ptx[0] = 10.5f;
  form1->st.pty[0] = 20.5f;
  form1->st.nbpt = 1;
  // The two black pixels tell the roundings apart. Half to even gives a box from 8 up to but not
  // including 12, which whitens pixel 8 and leaves 12; rounding halves up would give 9 to 13 and
  // do the reverse.
  layer().setPixel(8, 20, qRgb(0, 0, 0));
  layer().setPixel(12, 20, qRgb(0, 0, 0));
  form1->comrestartClick();
  EXPECT_EQ(layer().pixel(8, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(layer().pixel(12, 20) & 0xFFFFFF, 0u);
}

TEST_F(MarkingTest, RecommencerWithNothingPaintsTheTopLeftCornerWhite) {
  // With no point taken, slot 0 still holds (0, 0), and its box is painted out all the same. The
  // black patch makes the few pixels this reaches visible.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      layer().setPixel(x, y, qRgb(0, 0, 0));
  form1->comrestartClick();
  // The disc inscribed in the box (-2, -2)..(2, 2) covers (0, 0), (1, 0), (0, 1) of the layer;
  // (1, 1) is its box's corner and (2, 2) lies outside the box.
  for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
    EXPECT_EQ(layer().pixel(p) & 0xFFFFFF, 0xFFFFFFu) << p.x() << "," << p.y();
  EXPECT_EQ(layer().pixel(1, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(layer().pixel(2, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(form1->st.nbpt, 0);
}

TEST_F(MarkingTest, RecommencerKeepsTheKinematicValuesItDoesNotOwn) {
  auto &st = form1->st;
  // Slot 210 lies beyond the 199 points the list can hold, so its clearing shows that more than
  // the used slots is reset. The same goes for etalx[5], which lies behind the calibration pair.
  st.tabd[210] = 1;
  st.tabv[3] = 2;
  st.taba[0] = 3;
  st.tabvx[3] = 4;
  st.tabay[7] = 5;
  st.distetal = 6;
  st.etalx[5] = 7;
  form1->comrestartClick();
  EXPECT_EQ(st.tabd[210], 0);
  EXPECT_EQ(st.tabv[3], 0);
  EXPECT_EQ(st.taba[0], 0);
  // The component arrays and the calibration distance have to survive, unlike tabd, tabv and taba.
  EXPECT_EQ(st.tabvx[3], 4);
  EXPECT_EQ(st.tabay[7], 5);
  EXPECT_EQ(st.distetal, 6);
  EXPECT_EQ(st.etalx[5], 0);
}

TEST_F(MarkingTest, TheFrameShowsThroughWhiteAndNotUnderAMark) {
  QImage frame(640, 480, QImage::Format_RGB32);
  frame.fill(QColor(0, 160, 0));
  form1->film().Image1->setPicture(frame);
  click(100, 50);
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  click(300, 200);

  // The grab holds the panel as the user sees it, with the frame and the layer already combined.
  const QImage shown = form1->Panel1->grab().toImage();
  const QRgb green = qRgb(0, 160, 0);
  int covered = 0;
  // The area takes in both marks, the point at (100, 50) and the calibration click at (300, 200).
  for (int y = 40; y < 210; ++y)
    for (int x = 90; x < 310; ++x) {
      const QRgb onLayer = layer().pixel(x, y) & 0xFFFFFF;
      // The layer sits one pixel inside the panel, so its pixel (x, y) appears at (x + 1, y + 1).
      const QRgb seen = shown.pixel(x + 1, y + 1) & 0xFFFFFF;
      if (onLayer == 0xFFFFFF) {
        EXPECT_EQ(seen, green & 0xFFFFFF) << x << "," << y;
      } else {
        EXPECT_EQ(seen, onLayer) << x << "," << y;
        ++covered;
      }
    }
  // Without this bound the loop would also pass on a layer that had no marks at all.
  EXPECT_GT(covered, 8);
  EXPECT_EQ(shown.pixel(100 + 1, 50 + 1) & 0xFFFFFF, green & 0xFFFFFF); // inside the ring
}

TEST_F(MarkingTest, RecommencerEmptiesTheGridAndHidesItsMarkers) {
  clickAll({{100, 50}, {200, 80}, {300, 120}});
  // Grid row 2 is the second point, (200, 80), which is where the selx of 200 checked below comes
  // from.
  select(2);
  ASSERT_FALSE(form1->marking().cercle->isHidden());
  form2->grillpt->setRows(590); // fewer rows than at the start
  QTest::mouseClick(form1->marking().comrestart, Qt::LeftButton);
  EXPECT_EQ(filledRows(), 0);
  // Restarting brings the grid back to 600 rows as well as emptying it.
  EXPECT_EQ(form2->grillpt->rowCount(), 600);
  EXPECT_EQ(form2->grillpt->cell(1, 0), "x (pix)");
  EXPECT_EQ(form2->grillpt->row(), 1); // the selection went with its rows
  EXPECT_TRUE(form1->marking().cercle->isHidden());
  EXPECT_TRUE(form1->marking().rectangle->isHidden());
  // selx keeps the x of the last selection, because the restart runs no new one.
  EXPECT_EQ(form2->selx, 200);
  EXPECT_TRUE(dialogs.shown.empty()); // emptying the current row runs no selection
  // The next point has to start again in the first row under the name pt0.
  click(7, 8);
  EXPECT_EQ(rows(), std::vector<QString>{"pt0 7 8"});
}
