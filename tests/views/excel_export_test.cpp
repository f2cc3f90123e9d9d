// "Passer les valeurs à Excel": the calls the export makes, the cells it sends, the references it
// holds, and the workbook the desktop's spreadsheet gets.
#include "analysis_window.h"
#include "platform/automation/spreadsheet_server.h"
#include "platform/automation/thread_init.h"
#include "platform_desktop/fake_desktop.h"
#include "recording_server.h"
#include "support/locale_guard.h"
#include "support/xlsx_reader.h"

#include <QPushButton>

namespace {

// Puts a recording server behind the export, so that a test can compare the calls and cells it
// received with the table on the form.
class ExcelExportTest : public AnalysisWindowTest {
protected:
  void SetUp() override {
    // The base set-up has to run first, because the registration goes into the form's own server
    // list.
    AnalysisWindowTest::SetUp();
    server.registerIn(form1->excel().servers);
  }
  void fillWith(const std::vector<QPointF> &points) {
    setPoints(points);
    form1->table().comcalc->click();
    dialogs.clear();
  }
  void exportTable() { form1->excel().comXL->click(); }

  // The cells of rows 0 to lastRow, column by column, as the export must send them.
  QStringList expectedCells(int lastRow) const {
    // Grid positions count from 0 and sheet positions from 1, row first: grid column 5, row 2
    // holding 200.0 becomes "3,6=t200.0". The outer loop runs over the columns because the order
    // of sending is checked too.
    QStringList out;
    for (int c = 0; c < 11; ++c)
      for (int r = 0; r <= lastRow; ++r)
        out.append(QStringLiteral("%1,%2=t%3").arg(r + 1).arg(c + 1).arg(cell(c, r)));
    return out;
  }

  // Declared before the server, so it is constructed first and destroyed last.
  automation::ThreadInit init;
  RecordingServer server;
};

const std::vector<QPointF> kThreePoints = {{100, 50}, {108, 50}, {116, 50}};

TEST_F(ExcelExportTest, SendsRowsZeroToDerligneColumnByColumnAsTheTableShowsThem) {
  LocaleGuard english(LocaleGuard::english());
  // Before any fill: the header row alone, all empty.
  exportTable();
  EXPECT_EQ(server.cells(), expectedCells(0));
  EXPECT_EQ(server.cells().first(), "1,1=t");

  fillWith(kThreePoints);
  form1->table().gril->setCell(0, 4, "pt3"); // below derligne: not sent
  // Clearing the log does not restart the numbering: the export above made app1 and book1, so this
  // one makes app2 and book2.
  server.clear();
  exportTable();
  EXPECT_TRUE(dialogs.shown.empty());
  // Rows 0 to 3 are the header and one row for each of the three points, 44 cells in all.
  const QStringList expected = expectedCells(3);
  EXPECT_EQ(server.cells(), expected);
  EXPECT_TRUE(expected.contains("1,1=tNuméro point"));
  EXPECT_TRUE(expected.contains("3,6=t200.0")); // Vx of the first interval in sheet row 3
  EXPECT_TRUE(expected.contains("2,5=t"));      // empty cells go too
  const QStringList log = server.log();
  // The old application is released as soon as the new one exists, but the old workbook only once
  // its successor has been added. The cells follow these steps, so just the start of the log is
  // compared.
  const QStringList steps = {"create app2",    "release app1", "app2.visible=b1",
                             "app2.Workbooks", "books.Add",    "release book1"};
  EXPECT_EQ(log.mid(0, steps.size()), steps);
  EXPECT_EQ(log.last(), "release books");
}

TEST_F(ExcelExportTest, HoldsTheLastApplicationAndWorkbookAndReleasesTheWorkbookFirst) {
  exportTable();
  exportTable();
  // After two exports the form holds app2 and book2, and neither may have been released while it
  // lives.
  EXPECT_EQ(form1->excel().XLApp.type(), automation::Variant::Type::Object);
  EXPECT_EQ(form1->excel().XLBook.type(), automation::Variant::Type::Object);
  EXPECT_FALSE(server.log().contains("release app2"));
  EXPECT_FALSE(server.log().contains("release book2"));
  form2.reset();
  form1.reset();
  // The last two log entries must be the releases caused by destroying the form, the workbook
  // before its application.
  EXPECT_EQ(server.log().mid(server.log().size() - 2),
            QStringList({"release book2", "release app2"}));
}

TEST_F(ExcelExportTest, AFailingCellEndsTheExportWithItsTextAndKeepsTheNewApplication) {
  fillWith(kThreePoints);
  server.failAtCell = 6;
  exportTable();
  EXPECT_EQ(dialogs.log(),
            std::vector<QString>{"error:The object invoked has disconnected from its clients."});
  // Six cells are the four rows of the first column and the first two of the second; nothing may
  // be sent after them.
  EXPECT_EQ(server.cells(), expectedCells(3).mid(0, 6));
  // The reference to the workbook collection is given back even when the export fails halfway,
  // while app1 stays held by the form.
  EXPECT_EQ(server.log().last(), "release books");
  EXPECT_FALSE(server.log().contains("release app1"));
}

// The spreadsheet of the desktop, the export's files in a folder of the test's own.
class SpreadsheetExportTest : public ExcelExportTest {
protected:
  // The recording server is already registered at this point; the tests below rely on this later
  // registration taking its place.
  void useSpreadsheet(const FakeDesktop &desktop) {
    automation::SpreadsheetServer(desktop.desktop(), folder()).registerIn(form1->excel().servers);
  }
  // Only a path below the temporary directory: the fixture does not create it, which lets a test
  // check whether an export did.
  QString folder() const { return exports.filePath("exports"); }
  QString workbook(int n) const {
    return QDir(folder()).filePath(QStringLiteral("Classeur%1.xlsx").arg(n));
  }

  QTemporaryDir exports;
};

TEST_F(SpreadsheetExportTest, TheWorkbookHoldsTheTableWithNumbersReadInTheUsersLocale) {
  LocaleGuard french(LocaleGuard::french());
  FakeDesktop desktop;
  desktop.installSpreadsheet();
  useSpreadsheet(desktop);
  fillWith(kThreePoints);
  exportTable();
  QCoreApplication::processEvents();
  // The text after the assertion is evaluated only on failure, when the dialog log has an entry
  // for front() to return.
  ASSERT_TRUE(dialogs.shown.empty()) << dialogs.log().front().toStdString();

  ASSERT_EQ(sheetNames(workbook(1)), QStringList{"Feuil1"});
  const auto cells = readFirstSheet(workbook(1));
  const std::map<QString, QString> texts = {{"A1", "Numéro point"}, {"B1", "t (ms)"},
                                            {"C1", "X (px)"},       {"K1", "a (px/s²)"},
                                            {"A2", "pt0"},          {"A4", "pt2"}};
  // Sheet row 3 is grid row 2, the second point: its time is 20 ms, its distance 8 px and its Vx
  // 200 px/s.
  const std::map<QString, double> numbers = {{"B2", 0}, {"C2", 100}, {"D2", 50}, {"B3", 20},
                                             {"E3", 8}, {"F3", 200}, {"G4", 0},  {"C4", 116}};
  for (const auto &[ref, text] : texts) {
    ASSERT_TRUE(cells.count(ref)) << ref.toStdString();
    EXPECT_EQ(cells.at(ref).type, "s") << ref.toStdString();
    EXPECT_EQ(cells.at(ref).value, text) << ref.toStdString();
  }
  for (const auto &[ref, number] : numbers) {
    ASSERT_TRUE(cells.count(ref)) << ref.toStdString();
    EXPECT_EQ(cells.at(ref).type, "n") << ref.toStdString();
    EXPECT_DOUBLE_EQ(cells.at(ref).value.toDouble(), number) << ref.toStdString();
  }
  EXPECT_FALSE(cells.count("E2")); // sent empty, left empty
  EXPECT_FALSE(cells.count("A5")); // below the table

  // A second export is a second workbook; both are opened.
  exportTable();
  QCoreApplication::processEvents();
  // The first export's reference is replaced, but its file has to remain, as each export gets a
  // number of its own.
  EXPECT_EQ(readFirstSheet(workbook(2)).at("A4").value, "pt2");
  ASSERT_EQ(desktop.launcher->started.size(), 2u);
  EXPECT_EQ(desktop.launcher->started[0].arguments.last(), workbook(1));
  EXPECT_EQ(desktop.launcher->started[1].arguments.last(), workbook(2));
}

TEST_F(SpreadsheetExportTest, WithoutAProgramForWorkbooksTheCreationFailsAndTheReferencesStay) {
  exportTable(); // app1 and book1 from the recording server
  FakeDesktop bare;
  bare.setDefault("");
  useSpreadsheet(bare);
  server.clear();
  exportTable();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:Invalid class string"});
  // The creation fails before anything is assigned, so the references from the first export are
  // not released.
  EXPECT_TRUE(server.log().isEmpty()); // app1 and book1 still held
  // Together with the empty launch list this shows that the failed export neither made its folder
  // nor opened anything.
  EXPECT_FALSE(QFileInfo::exists(folder()));
  EXPECT_TRUE(bare.launcher->started.empty());
}

} // namespace
