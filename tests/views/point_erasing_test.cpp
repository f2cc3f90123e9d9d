// The point-erasing window: listing, selection and deletion.
#include "point_erasing_fixture.h"
#include "support/avi_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <limits>

TEST_F(PointErasingTest, ListsEachStoredPointWithItsSlotName) {
  // The grid's cells are addressed column first, then row, so these are the headers over X and Y;
  // they stay blank until a point is listed.
  EXPECT_TRUE(form2->grillpt->cell(1, 0).isEmpty());
  EXPECT_TRUE(form2->grillpt->cell(2, 0).isEmpty());
  clickAll({{100, 50}, {0, 80}, {639, 479}});
  EXPECT_EQ(form2->grillpt->cell(1, 0), "x (pix)");
  EXPECT_EQ(form2->grillpt->cell(2, 0), "y (pix)");
  EXPECT_TRUE(form2->grillpt->cell(0, 0).isEmpty());
  EXPECT_EQ(rows(), (std::vector<QString>{"pt0 100 50", "pt1 0 80", "pt2 639 479"}));
  EXPECT_FALSE(form2->isVisible()); // listed while hidden too
}

TEST_F(PointErasingTest, SelectionShowsTheValueAndFramesThePoint) {
  clickAll({{100, 50}, {200, 80}});
  form2->show();
  // A real click on the cell (2, 2).
  forms::StringGrid *g = form2->grillpt;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(g->model()->index(2, 2)).center());
  // Row 2 holds the second point and column 2 its Y, so the label shows 80, while selx and sely
  // take the whole point whichever column was clicked.
  EXPECT_EQ(form2->Label1->text(), "80");
  EXPECT_EQ(form2->selx, 200);
  EXPECT_EQ(form2->sely, 80);
  ASSERT_TRUE(markersShown());
  // Both frames share the centre (201, 81), the panel position of layer pixel (200, 80): 199 + 4 /
  // 2 and 196 + 10 / 2 both give 201.
  EXPECT_EQ(form1->marking().cercle->geometry(), QRect(199, 79, 4, 4));
  EXPECT_EQ(form1->marking().rectangle->geometry(), QRect(196, 76, 10, 10));
  // In Panel1 the square covers the mark's pixels, layer pixel (X, Y) being at (X + 1, Y + 1).
  for (const Pixel &p : marksAt(200, 80))
    EXPECT_TRUE(form1->marking().cercle->geometry().contains(p.at + QPoint(1, 1))) << p.at.x();

  select(1, 1);
  EXPECT_EQ(form2->Label1->text(), "100");
  EXPECT_EQ(form1->marking().cercle->pos(), QPoint(99, 49));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PointErasingTest, CellsThatAreNotWholeNumbersRaiseTheConversionError) {
  clickAll({{100, 50}});
  // A good selection first puts known values in selx, sely and the markers, so the cases below can
  // tell what a failed conversion left alone.
  select(1);
  struct Case {
    const char *name;
    QString x, y, error;
    int selx; // X is stored before Y is read
  };
  // The cases share one window and depend on their order: the first two fail on X and leave the
  // 100 of the first selection, the third stores 12 and then fails on Y. A case added after it
  // would start from 12.
  const Case cases[] = {
      {"empty row", "", "", "'' is not a valid integer value", 100},
      {"a fraction in X", "12.5", "7", "'12.5' is not a valid integer value", 100},
      {"letters in Y", "12", "abc", "'abc' is not a valid integer value", 12},
  };
  // Each case writes to its own row, well below row 1, where the one point is listed.
  int row = 5;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    form2->grillpt->setCell(1, row, c.x);
    form2->grillpt->setCell(2, row, c.y);
    select(row, 1);
    EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:" + c.error});
    // The label takes the cell's text as it stands, even when that text does not convert.
    EXPECT_EQ(form2->Label1->text(), c.x);
    EXPECT_EQ(form2->selx, c.selx);
    EXPECT_EQ(form2->sely, 50);
    // A failed conversion leaves the markers round the last good selection, (100 - 1, 50 - 1).
    EXPECT_EQ(form1->marking().cercle->pos(), QPoint(99, 49));
    ++row;
  }
}

TEST_F(PointErasingTest, DeletingTheMiddleOfThreePoints) {
  clickAll({{100, 50}, {200, 80}, {300, 120}});
  select(2);
  erase();

  ASSERT_EQ(dialogs.shown.size(), 1u);
  const ShownBox &box = dialogs.shown[0];
  EXPECT_EQ(box.text, kConfirm);
  EXPECT_EQ(box.caption, "Attention");
  EXPECT_EQ(box.icon, forms::MsgIcon::None);
  EXPECT_EQ(box.buttons, forms::MsgButtons::OKCancel);

  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {300, 120}}));
  EXPECT_EQ(form1->st.nbpt, 2);
  // The later points move down one slot and the slot freed at the end is zeroed: X goes from 100,
  // 200, 300 to 100, 300, 0.
  EXPECT_EQ(form1->st.ptx[2], 0);
  // The row moves up with the name it was listed under; names are not renumbered to follow the
  // slots.
  EXPECT_EQ(rows(), (std::vector<QString>{"pt0 100 50", "pt2 300 120"}));
  // The row itself is taken out of the grid, which had 600 rows, and the current row number stays
  // 2.
  EXPECT_EQ(form2->grillpt->rowCount(), 599);
  EXPECT_EQ(form2->grillpt->row(), 2);
  EXPECT_TRUE(form1->marking().cercle->isHidden());
  EXPECT_TRUE(form1->marking().rectangle->isHidden());
  // The markers are hidden, but the coordinates last selected are kept.
  EXPECT_EQ(form2->selx, 200);
  EXPECT_EQ(form2->sely, 80);
  EXPECT_TRUE(marksAt(200, 80).empty());
  EXPECT_FALSE(marksAt(100, 50).empty());
  EXPECT_FALSE(marksAt(300, 120).empty());

  // The new point goes to the first free slot, 2, and is named after it, so two rows now read pt2.
  // A row's name therefore does not identify its point after a deletion.
  click(400, 200);
  EXPECT_EQ(form1->st.ptx[2], 400);
  EXPECT_EQ(form1->st.nbpt, 3);
  EXPECT_EQ(rows(), (std::vector<QString>{"pt0 100 50", "pt2 300 120", "pt2 400 200"}));
}

TEST_F(PointErasingTest, ASecondDeletionTakesThePointTheCurrentRowNowShows) {
  clickAll({{100, 50}, {200, 80}, {300, 120}});
  select(2);
  erase();
  erase(); // no new selection: row 2 now lists (300, 120)
  EXPECT_EQ(confirmations(), 2);
  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}}));
  EXPECT_EQ(form1->st.nbpt, 1);
  EXPECT_EQ(rows(), (std::vector<QString>{"pt0 100 50"}));
  EXPECT_TRUE(marksAt(300, 120).empty());

  erase(); // row 2 is empty now: nothing is asked or removed
  EXPECT_EQ(confirmations(), 2);
  // Two deletions took two of the 600 rows; the third attempt takes none.
  EXPECT_EQ(form2->grillpt->rowCount(), 598);
  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}}));
}

// The points differ by 1 in X and 2 in Y, an offset that suppoint accepts as a near match, so a
// deletion that took the first point near enough would remove the wrong one when row 2 is chosen.
TEST_F(PointErasingTest, OfTwoPointsWithinTwoPixelsOnlyTheChosenOneGoes) {
  struct Case {
    int row;
    QPoint stays;
    QString row1;
  };
  // row is the row deleted, and row1 is what row 1 lists afterwards: when the first point goes,
  // the second moves up and keeps the name pt1.
  const Case cases[] = {
      {1, {101, 52}, "pt1 101 52"},
      {2, {100, 50}, "pt0 100 50"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    // The framework sets the fixture up once for the whole test, so each case rebuilds it by hand
    // to start with fresh windows; the framework's own TearDown then ends the last one.
    TearDown();
    SetUp();
    clickAll({{100, 50}, {101, 52}});
    select(c.row);
    erase();
    EXPECT_EQ(list(), std::vector<QPoint>{c.stays});
    EXPECT_EQ(form1->st.nbpt, 1);
    EXPECT_EQ(rows(), std::vector<QString>{c.row1});
    EXPECT_EQ(form2->grillpt->rowCount(), 599);
    // The point that stays keeps its whole ring, drawn again after the white disc.
    EXPECT_EQ(layer(), drawnAlone({c.stays}, {}));
  }
}

TEST_F(PointErasingTest, MarksNearADeletedPointAreDrawnAgain) {
  clickAll({{100, 50}, {101, 52}, {104, 50}, {200, 200}});
  // From here a click places a calibration point, so (98, 47) gets a mark on the layer but does
  // not enter the list checked below.
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  click(98, 47); // a calibration point near them too
  select(2);
  erase();
  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {104, 50}, {200, 200}}));
  // Comparing the whole layer catches both a trace left of (101, 52) and a neighbour's ring or
  // calibration mark left with a piece missing.
  EXPECT_EQ(layer(), drawnAlone({{100, 50}, {104, 50}, {200, 200}}, {{98, 47}}));
}

TEST_F(PointErasingTest, CancelChangesNothing) {
  clickAll({{100, 50}, {200, 80}});
  select(2);
  // A deep copy, so that later drawing on the layer cannot change the image it is compared with.
  const QImage before = layer().copy();
  erase(forms::MsgResult::Cancel);
  EXPECT_EQ(confirmations(), 1);
  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {200, 80}}));
  EXPECT_EQ(form1->st.nbpt, 2);
  EXPECT_EQ(rows(), (std::vector<QString>{"pt0 100 50", "pt1 200 80"}));
  EXPECT_EQ(form2->grillpt->rowCount(), 600);
  EXPECT_EQ(layer(), before);
  EXPECT_TRUE(markersShown());
}

TEST_F(PointErasingTest, ARowThatListsNoPointDeletesNothing) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"nothing selected since the start", [] {}},
      {"an empty row selected", [this] { select(4); }},
      {"the rows emptied by Recommencer",
       [this] {
         // Recommencer empties the rows, so the new point takes row 1, and row 2, which listed
         // (200, 80) before, is empty when selected.
         select(1);
         form1->comrestartClick();
         click(300, 300); // a new point, listed in row 1
         select(2);
       }},
      {"a row whose point is not in the list",
       [this] {
         // listPoint fills the grid without touching the stored points. Slot 3 is shown in row 4,
         // one below its number because of the header, so that row reads like a point the list
         // does not hold.
         form2->listPoint(3, 500, 400);
         select(4);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    clickAll({{100, 50}, {200, 80}});
    c.arrange();
    // Taken after arrange, since some cases change the points and rows themselves.
    const auto pointsBefore = list();
    const auto rowsBefore = rows();
    const QImage layerBefore = layer().copy();
    // Selecting an empty row raises a conversion error; the record is cleared so that only the
    // deletion's boxes are in it.
    dialogs.clear();
    erase();
    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(list(), pointsBefore);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(form2->grillpt->rowCount(), 600);
    EXPECT_EQ(layer(), layerBefore);
  }
}

// A deletion paints white and draws nearby marks again; the next calibration mark must still come
// out in its own colour.
TEST_F(PointErasingTest, ACalibrationClickAfterADeletionDrawsARedRing) {
  clickAll({{100, 50}, {200, 80}});
  select(1);
  erase();
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  click(300, 300);
  const std::vector<Pixel> ring = marksAt(300, 300);
  // With no pixels the loop below would pass without checking anything.
  ASSERT_FALSE(ring.empty());
  for (const Pixel &p : ring)
    EXPECT_EQ(p.rgb, 0xFF0000u);
}

TEST_F(PointErasingTest, SuppointRemovesOneListPointAndClosesTheGap) {
  struct Case {
    const char *name;
    QPoint at;
    std::vector<QPoint> left;
  };
  // The point (101, 52) is held twice, so the cases also show that one call removes one point.
  // Asked for (101, 52), suppoint passes over (100, 50), which is within two pixels, for the exact
  // match after it. Asked for (102, 54), it finds no exact match; (100, 50) is 4 away in Y, so the
  // first (101, 52) goes.
  const std::vector<QPoint> points = {{100, 50}, {101, 52}, {300, 120}, {101, 52}};
  const Case cases[] = {
      {"exact match first", {101, 52}, {{100, 50}, {300, 120}, {101, 52}}},
      {"within two pixels", {102, 54}, {{100, 50}, {300, 120}, {101, 52}}},
      {"three pixels away", {304, 120}, points},
      {"the last point", {101, 52}, {{100, 50}, {300, 120}, {101, 52}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    form1->comrestartClick();
    clickAll(points);
    // Called directly, so neither the grid's selection nor the confirmation plays a part.
    form1->suppoint(c.at.x(), c.at.y());
    EXPECT_EQ(list(), c.left);
    EXPECT_EQ(form1->st.nbpt, static_cast<int>(c.left.size()));
  }
}

TEST_F(PointErasingTest, OneMouseClickOnACellRunsTheSelectionOnce) {
  clickAll({{100, 50}});
  form2->show();
  forms::StringGrid *g = form2->grillpt;
  auto clickCell = [g](int row, int col) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, col)).center());
  };
  // An empty row: one click, one conversion error; a second click on it, one more.
  clickCell(4, 1);
  // An empty row raises one error each time the selection runs, so the log's length counts the
  // runs.
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:'' is not a valid integer value"});
  // The cell is already current, so a selection tied only to a change of cell would miss this
  // click, and one tied to both the change and the click would have run twice on the first.
  clickCell(4, 1);
  EXPECT_EQ(dialogs.log().size(), 2u);
}

TEST_F(PointErasingTest, TheFixedRowAndColumnCannotBecomeTheCurrentCell) {
  struct Case {
    const char *name;
    std::function<void(forms::StringGrid *)> act;
  };
  auto clickCell = [](forms::StringGrid *g, int row, int col) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, col)).center());
  };
  const Case cases[] = {
      {"a click on the header row", [&](forms::StringGrid *g) { clickCell(g, 0, 1); }},
      {"a click on a point's name", [&](forms::StringGrid *g) { clickCell(g, 1, 0); }},
      {"Left from column 1", [](forms::StringGrid *g) { QTest::keyClick(g, Qt::Key_Left); }},
      {"Up from row 1", [](forms::StringGrid *g) { QTest::keyClick(g, Qt::Key_Up); }},
      {"Home", [](forms::StringGrid *g) { QTest::keyClick(g, Qt::Key_Home); }},
      {"Ctrl+Home",
       [](forms::StringGrid *g) { QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    clickAll({{100, 50}, {200, 80}});
    form2->show();
    forms::StringGrid *g = form2->grillpt;
    // Cell (1, 1) touches both the header row and the name column, so each key below would move
    // into one of them if they could be entered.
    select(1);
    c.act(g);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);
    EXPECT_TRUE(markersShown());
    // The deletion still takes the first point, which shows that the chosen row survived as well
    // as the current cell.
    erase();
    EXPECT_EQ(list(), (std::vector<QPoint>{{200, 80}}));
    EXPECT_EQ(rows(), (std::vector<QString>{"pt1 200 80"}));
  }
}

TEST_F(PointErasingTest, APointListedAtTheEdgeOfTheIntRangeIsFramedAndDeleted) {
  // A trajectory file can hold points far off the layer; their rows read the int range's ends.
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  // A float cannot hold 2147483647, so X is stored as 2147483648, one more than the row can show.
  // The deletion must still match the row to this stored point.
  form1->st.ptx[0] = 2147483648.0f;
  form1->st.pty[0] = -2147483648.0f;
  form1->st.nbpt = 1;
  form2->listPoint(0, big, small);
  const QImage before = layer().copy();
  select(1);
  ASSERT_TRUE(markersShown());
  // Far to the right and far above, on the side where the point lies.
  EXPECT_GT(form1->marking().cercle->x(), 1 << 20);
  // The circle stands one pixel before the point, and the int minimum less 1 does not fit an int;
  // a position that wrapped round would land on the opposite side and fail here.
  EXPECT_LT(form1->marking().cercle->y(), -(1 << 20));
  EXPECT_GT(form1->marking().rectangle->x(), 1 << 20);
  EXPECT_LT(form1->marking().rectangle->y(), -(1 << 20));
  erase();
  EXPECT_EQ(confirmations(), 1);
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(form1->st.nbpt, 0);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(layer(), before);
}

namespace {

// Takes the row before the column, as the model does, while the grid's cell() and setCell() take
// the column first.
void clickCell(forms::StringGrid *g, int row, int col) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(g->model()->index(row, col)).center());
}

} // namespace

TEST_F(PointErasingTest, RelistingOrEmptyingTheGridForgetsTheSelection) {
  QTemporaryDir dir;
  const QString trajectory = dir.filePath("trois.trj");
  const QString film = dir.filePath("film.avi");
  // Written once for all cases: the temporary folder lasts until the test ends.
  support::writeTestFilm(film.toStdString(), support::FilmCodec::Raw24, 32, 24, 1);
  struct Case {
    const char *name;
    std::function<void()> relist; // leaves (100, 50), (200, 80), (300, 120) listed in rows 1-3
  };
  const Case cases[] = {
      {"a trajectory file read",
       [&] {
         dialogs.fileAnswers.push_back(trajectory);
         form1->files().Button8->click();
       }},
      {"Recommencer",
       [&] {
         QTest::mouseClick(form1->marking().comrestart, Qt::LeftButton);
         clickAll({{100, 50}, {200, 80}, {300, 120}});
       }},
      {"a film opening",
       [&] {
         dialogs.fileAnswers.push_back(film);
         form1->film().Button2->click();
         clickAll({{100, 50}, {200, 80}, {300, 120}});
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Each case saves these points, so the file case reads back the same three that the other
    // cases click again.
    clickAll({{100, 50}, {200, 80}, {300, 120}});
    dialogs.fileAnswers.push_back(trajectory);
    form1->files().Button7->click();
    form2->show();
    forms::StringGrid *g = form2->grillpt;
    clickCell(g, 2, 1);
    ASSERT_TRUE(markersShown());

    c.relist();
    // The rows read the same as before the relisting, so the text of a row cannot tell whether it
    // was chosen; the selection itself has to be dropped.
    ASSERT_EQ(rows(), (std::vector<QString>{"pt0 100 50", "pt1 200 80", "pt2 300 120"}));
    EXPECT_FALSE(markersShown());
    // The current cell goes back to row 1, which lists (100, 50). Being current is not enough for
    // a deletion: the row must have been selected since the relisting.
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);
    dialogs.clear();
    erase(); // nothing was chosen in these rows
    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {200, 80}, {300, 120}}));
    EXPECT_EQ(g->rowCount(), 600);

    // A row chosen again deletes its point.
    clickCell(g, 2, 1);
    EXPECT_TRUE(markersShown());
    erase();
    EXPECT_EQ(confirmations(), 1);
    EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {300, 120}}));
  }
}
