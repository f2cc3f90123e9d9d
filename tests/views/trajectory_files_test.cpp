/*
 * Checks saving and opening trajectory files through the buttons of the main window. A test queues
 * the file name the next dialog will answer, clicks, then looks at the boxes shown, the state in
 * st, the point grid of form2, the two pictures and the bytes on disk. Files are either written by
 * the program and read back, or put together by hand to hold damaged or extreme values. They live
 * in a temporary folder that belongs to the fixture.
 */
#include "platform/forms/canvas.h"
#include "platform/forms/image_box.h"
#include "platform/forms/string_grid.h"
#include "support/locale_guard.h"
#include "support/main_window_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class TrajectoryFilesTest : public MainWindowTest {
protected:
  QString path(const QString &name) { return dir.filePath(name); }
  // A file that cannot be opened gives the same empty result as an empty one.
  QByteArray bytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void write(const QString &file, const QByteArray &content) {
    QFile f(file);
    // A failed ASSERT leaves this helper only; the calling test runs on. The file is closed, and
    // so flushed, when f goes out of scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  void save(const QString &file) {
    dialogs.fileAnswers.push_back(file);
    form1->files().Button7->click();
  }
  void open(const QString &file) {
    dialogs.fileAnswers.push_back(file);
    form1->files().Button8->click();
  }
  static bool isWhite(const QImage &img) {
    // The mask drops the alpha byte, so only the colour counts.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
  }

  QTemporaryDir dir;
};

TEST_F(TrajectoryFilesTest, SavingAtStartWritesTheFreshFile) {
  save(path("debut.trj"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Save);
  EXPECT_EQ(dialogs.shown[0].file.filter, "Fichiers TRJ (*.trj)|*.trj");
  EXPECT_EQ(dialogs.shown[0].file.defaultExt, "trj");
  const QByteArray file = bytes(path("debut.trj"));
  // The three header lines take 4 + 3 + 25 = 32 bytes; the other 603 are 201 empty point lines of
  // 3 bytes, a tab and CR LF.
  EXPECT_EQ(file.size(), 635);
  EXPECT_TRUE(file.startsWith("40\r\n1\r\n 0.00000000000000E+0000\r\n\t\r\n"));
}

TEST_F(TrajectoryFilesTest, ASavedTrajectoryReopensWithItsPointsAndCalibration) {
  form1->trajectory().tautxt->setText("33");
  form1->trajectory().longetalontxt->setText("10");
  // Compared exactly after the reload. The file's 15 significant digits are enough for that, since
  // 9 identify a single-precision value.
  form1->st.distetal = 129.2826385498046875f;
  const float pts[3][2] = {{100, 200}, {150, 210}, {200, 230}};
  for (int i = 0; i < 3; ++i) {
    form1->st.ptx[i] = pts[i][0];
    form1->st.pty[i] = pts[i][1];
  }
  form1->st.nbpt = 3;
  save(path("chute.trj"));

  // A later run: a fresh window with other values.
  TearDown();
  // The folder is a fixture member, so the saved file outlives this change of window. SetUp has to
  // follow, because the framework calls TearDown once more at the end.
  SetUp();
  {
    // The file has decimal points whatever the locale, so it must also open where the comma is the
    // separator.
    LocaleGuard french(LocaleGuard::french());
    open(path("chute.trj"));
  }

  EXPECT_EQ(form1->trajectory().tautxt->text(), "33");
  EXPECT_EQ(form1->trajectory().longetalontxt->text(), "10");
  EXPECT_EQ(form1->st.distetal, 129.2826385498046875f);
  EXPECT_TRUE(form1->st.etalcharge);
  EXPECT_EQ(form1->st.nbpt, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form1->st.ptx[i], pts[i][0]);
    EXPECT_EQ(form1->st.pty[i], pts[i][1]);
    // Row 0 is left for the headings, so point i sits in row i + 1.
    EXPECT_EQ(form2->grillpt->cell(0, i + 1), QString("pt%1").arg(i));
    EXPECT_EQ(form2->grillpt->cell(1, i + 1), QString::number(int(pts[i][0])));
  }
  EXPECT_TRUE(form2->grillpt->cell(1, 4).isEmpty());
  // The marks are drawn on both pictures.
  EXPECT_EQ(form1->marking().pic->picture().pixel(100, 198) & 0xFFFFFF, 0u);
  EXPECT_EQ(form1->trajectory().pic2->picture().pixel(100, 198) & 0xFFFFFF, 0u);
}

TEST_F(TrajectoryFilesTest, ADamagedFileChangesNothing) {
  // Header and first point are valid here. The bad second point shows that nothing is applied
  // before the whole file has been read: otherwise ptx[0] would be 100, not 7.
  QByteArray good = "40\r\n1\r\n 7.85000000000000E+0001\r\n100\t200\r\n";
  const struct {
    const char *name;
    QByteArray content;
    QString message;
  } cases[] = {
      {"lettre.trj", "40\r\n1\r\n 7.8x\r\n100\t200\r\n",
       "' 7.8x' is not a valid floating point value"},
      {"tronque.trj", "40\r\n", "'' is not a valid floating point value"},
      {"enorme.trj", "40\r\n1\r\n 1E+0100\r\n", "Floating point overflow"},
      {"point.trj", good + "150\tabc\r\n", "'abc' is not a valid floating point value"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    write(path(c.name), c.content);
    // Each value differs from the one in the files (25 against 40, 12 against 78.5), so a partial
    // load would show.
    form1->trajectory().tautxt->setText("25");
    form1->st.distetal = 12;
    form1->st.etalcharge = false;
    form1->st.ptx[0] = 7;
    form1->st.pty[0] = 8;
    form1->st.nbpt = 1;
    dialogs.clear();
    open(path(c.name));
    // The open dialog comes first, the error box second.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, ShownKind::Error);
    EXPECT_EQ(dialogs.shown[1].text, c.message);
    EXPECT_EQ(form1->trajectory().tautxt->text(), "25");
    EXPECT_EQ(form1->st.distetal, 12);
    EXPECT_FALSE(form1->st.etalcharge);
    EXPECT_EQ(form1->st.ptx[0], 7);
    EXPECT_EQ(form1->st.nbpt, 1);
    EXPECT_TRUE(isWhite(form1->marking().pic->picture()));
  }
}

TEST_F(TrajectoryFilesTest, AMissingFileGivesFileNotFound) {
  open(path("absent.trj"));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text, "File not found");
}

TEST_F(TrajectoryFilesTest, CancellingTheOpenDialogStillDrawsTheList) {
  // No answer is queued, which cancels the dialog. The point already in memory is drawn all the
  // same: a mark reaches 2 pixels from its centre, so (50, 60) blackens (50, 58).
  form1->st.ptx[0] = 50;
  form1->st.pty[0] = 60;
  form1->files().Button8->click();
  EXPECT_EQ(form1->marking().pic->picture().pixel(50, 58) & 0xFFFFFF, 0u);
  EXPECT_EQ(form1->trajectory().pic2->picture().pixel(50, 58) & 0xFFFFFF, 0u);
  form1->files().Button7->click(); // cancelled save
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(TrajectoryFilesTest, TheOpenDialogIsTheFilmDialogAndStartsWhereItWasLeft) {
  form1->film().Button2->click(); // cancelled, in the program folder
  form1->files().Button8->click();
  dialogs.fileAnswers.push_back(path("absent.avi"));
  form1->film().Button2->click(); // a film chosen in another folder
  form1->files().Button8->click();
  // Other boxes may come up when the absent film is chosen, so only the open dialogs are kept:
  // film, trajectory, film, trajectory.
  std::vector<ShownBox> opened;
  for (const ShownBox &b : dialogs.shown)
    if (b.kind == ShownKind::Open) opened.push_back(b);
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[1].file.filter, "Fichiers TRJ (*.trj)|*.trj");
  EXPECT_EQ(opened[1].file.defaultExt, "trj");
  EXPECT_TRUE(opened[1].file.initialDir.isEmpty()); // only the filter and the extension are set
  EXPECT_EQ(opened[1].folder, form1->dossierprog);
  EXPECT_EQ(opened[3].folder, dir.path());
}

TEST_F(TrajectoryFilesTest, ASaveThatFailsKeepsTheOldFile) {
  const QString file = path("garde.trj");
  write(file, "ancien");
  // filePath only joins names and creates no folder, so the save has nowhere to write. The file of
  // the same name one level up must keep its bytes.
  save(dir.filePath("absent/garde.trj"));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].kind, ShownKind::Error);
  EXPECT_EQ(bytes(file), "ancien");
}

TEST_F(TrajectoryFilesTest, FarOffPointsReadFromAFileAreDrawnClipped) {
  write(path("loin.trj"), "40\r\n1\r\n 0\r\n10\t10\r\n2000000000\t-2000000000\r\n30\t30\r\n");
  open(path("loin.trj"));
  EXPECT_EQ(form1->st.ptx[1], 2e9f);
  // Showing the tab refreshes pic2 from the layer; the right press then draws the lines, the first
  // of them from (10, 10) towards a point far outside the picture.
  form1->PageControl1->setCurrentWidget(form1->TabSheet2);
  form1->onpic2down(Qt::RightButton, 0, 0);
  const QImage &shown = form1->trajectory().pic2->picture();
  EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 128, 0));
  EXPECT_EQ(shown.size(), QSize(640, 480));
}

TEST_F(TrajectoryFilesTest, ReadMarksHaveTheirCornersRoundedFromTheExactSums) {
  // 126.5000077 is held as 126.5 + 2^-17: plus 2 it is above 128.5 (129), though the sum
  // rounded to single precision is 128.5 exactly (128).
  LocaleGuard english(LocaleGuard::english());
  write(path("bords.trj"), "40\r\n1\r\n 0\r\n126.5000077\t100\r\n40\t126.5000077\r\n12.5\t7.5\r\n");
  open(path("bords.trj"));

  QImage expected(form1->marking().pic->picture().size(), form1->marking().pic->picture().format());
  expected.fill(Qt::white);
  forms::Canvas reference(expected, {});
  reference.setBrushStyle(forms::BrushStyle::Clear);
  // Corners are the centre less and plus 2, halves going to the even number: 12.5 gives 10.5 and
  // 14.5, so 10 and 14; 7.5 gives 5.5 and 9.5, so 6 and 10.
  const int boxes[][4] = {{125, 98, 129, 102}, {38, 125, 42, 129}, {10, 6, 14, 10}};
  for (const auto &b : boxes)
    reference.ellipse(b[0], b[1], b[2], b[3]);
  EXPECT_EQ(form1->marking().pic->picture(), expected);
  EXPECT_EQ(form1->trajectory().pic2->picture().copy(0, 0, 200, 200),
            expected.copy(0, 0, 200, 200));
}

TEST_F(TrajectoryFilesTest, FarOffPointsReadAreListedAtTheEdgeOfTheIntRange) {
  write(path("loin.trj"), "40\r\n1\r\n 0\r\n3000000000\t-3e9\r\n1e30\t-1e30\r\n");
  open(path("loin.trj"));
  for (int row = 1; row <= 2; ++row) {
    // Converting a float beyond the range of int is undefined in C++, so the value has to be
    // limited first: 3e9 and 1e30 both end at 2147483647.
    EXPECT_EQ(form2->grillpt->cell(1, row), "2147483647") << row;
    EXPECT_EQ(form2->grillpt->cell(2, row), "-2147483648") << row;
  }
}

} // namespace
