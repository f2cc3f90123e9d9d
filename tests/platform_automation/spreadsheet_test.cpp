// The spreadsheet server: the export's calls give a ClasseurN.xlsx opened in the desktop's
// program for .xlsx files.
#include "platform/automation/server_registry.h"
#include "platform/automation/spreadsheet_server.h"
#include "platform/automation/thread_init.h"
#include "platform_desktop/fake_desktop.h"
#include "support/error_text.h"
#include "support/locale_guard.h"
#include "support/xlsx_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using automation::Variant;

namespace {

using Table = std::vector<std::vector<QString>>; // rows of cells

// The server's folder is a subdirectory of the temporary one that the fixture itself does not
// create, so a test can tell whether the server made it.
class Spreadsheet : public ::testing::Test {
protected:
  Spreadsheet() { fake.installSpreadsheet(); }

  QString folder() const { return exports.filePath("exports"); }

  // The SpreadsheetServer is a temporary that ends with its statement, so what it registers has to
  // work without it. Each call makes a fresh server over the same folder.
  automation::ServerRegistry registry() const {
    automation::ServerRegistry r;
    automation::SpreadsheetServer(fake.desktop(), folder()).registerIn(r);
    return r;
  }

  // The export's steps: create, visible, Workbooks.Add, the cells column by column.
  static void exportTable(const automation::ServerRegistry &r, const Table &table, Variant &app,
                          Variant &book) {
    // app and book belong to the caller, so the workbook's references outlive this function and
    // the test decides when they go. If create() throws, neither has been assigned.
    app = r.create("Excel.Application");
    app.propertyPut("visible", true);
    Variant books = app.method("Workbooks");
    book = books.method("Add");
    // The first row sets the width, so each later row needs at least as many cells. An empty table
    // still adds a workbook but writes no cell.
    const int columns = table.empty() ? 0 : static_cast<int>(table[0].size());
    // Cells count from 1 and take the row first: table[1][2] is put at row 2, column 3, which is
    // C2.
    for (int c = 0; c < columns; ++c)
      for (int row = 0; row < static_cast<int>(table.size()); ++row)
        app.propertyPut("cells", row + 1, c + 1, table[row][c]);
  }

  // Sorted by name; a folder that does not exist gives an empty list.
  QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

  // Runs the events already waiting, which is where the server does the work it put off while the
  // caller's code was running.
  static void returnToEventLoop() { QCoreApplication::processEvents(); }

  automation::ThreadInit init;
  FakeDesktop fake;
  QTemporaryDir exports;
};

TEST_F(Spreadsheet, WritesTheTableAndOpensItAsANewDocumentOnceTheHandlerHasReturned) {
  LocaleGuard locale(LocaleGuard::french());
  const auto r = registry();
  Variant app, book;
  // Under the French locale "-1,5E2" is -1.5 x 100 = -150 and " 7 " is 7 despite its spaces. "1.5"
  // has the wrong decimal sign, "12,5 mm" has a unit and "VRAI" is a word, so these stay text.
  const Table table = {{"Numéro point", "t (s)", "x (mm)", "vide"},
                       {"pt0", "0", "12,5", ""},
                       {"pt1", "0,04", "-1,5E2", " 7 "},
                       {"1.5", "12,5 mm", "", "VRAI"}};
  exportTable(r, table, app, book);
  // Still inside the handler: the cells are set, but no program may have been started yet.
  EXPECT_TRUE(fake.launcher->started.empty());

  returnToEventLoop();
  const QString path = QDir(folder()).filePath("Classeur1.xlsx");
  EXPECT_EQ(files(), QStringList{"Classeur1.xlsx"});
  // The bits that must all be off: the exports are for their owner alone.
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_FALSE(QFile::permissions(folder()) & others);
  ASSERT_EQ(fake.launcher->started.size(), 1u);
  EXPECT_TRUE(fake.launcher->started[0].program.endsWith("/libreoffice"));
  // With -n LibreOffice opens a new document based on the file instead of the file itself.
  EXPECT_EQ(fake.launcher->started[0].arguments, QStringList({"--calc", "-n", path}));

  EXPECT_EQ(sheetNames(path), QStringList{"Feuil1"});
  const auto cells = readFirstSheet(path);
  const std::map<QString, std::pair<QString, double>> numbers = {{"B2", {"n", 0}},
                                                                 {"C2", {"n", 12.5}},
                                                                 {"B3", {"n", 0.04}},
                                                                 {"C3", {"n", -150}},
                                                                 {"D3", {"n", 7}}};
  const std::map<QString, QString> texts = {
      {"A1", "Numéro point"}, {"B1", "t (s)"}, {"C1", "x (mm)"},  {"D1", "vide"}, {"A2", "pt0"},
      {"A3", "pt1"},          {"A4", "1.5"},   {"B4", "12,5 mm"}, {"D4", "VRAI"}};
  // The 4 x 4 table has 16 cells, of which 5 are numbers and 9 texts. Comparing the count catches
  // surplus cells, which the two loops would not look at.
  EXPECT_EQ(cells.size(), numbers.size() + texts.size()); // the empty D2 and C4 stay empty
  for (const auto &[ref, number] : numbers) {
    ASSERT_TRUE(cells.count(ref)) << ref.toStdString();
    EXPECT_EQ(cells.at(ref).type, "n") << ref.toStdString();
    EXPECT_DOUBLE_EQ(cells.at(ref).value.toDouble(), number.second) << ref.toStdString();
  }
  for (const auto &[ref, text] : texts) {
    ASSERT_TRUE(cells.count(ref)) << ref.toStdString();
    EXPECT_EQ(cells.at(ref).type, "s") << ref.toStdString();
    EXPECT_EQ(cells.at(ref).value, text) << ref.toStdString();
  }

  // The workbook now belongs to the user's program.
  EXPECT_EQ(errorText([&] { app.propertyPut("cells", 5, 1, QStringLiteral("x")); }),
            "The object invoked has disconnected from its clients.");
  // app and book are still held here, and another turn of the event loop must not start the
  // program a second time.
  returnToEventLoop();
  EXPECT_EQ(fake.launcher->started.size(), 1u);
}

TEST_F(Spreadsheet, NumbersFollowTheUsersLocale) {
  LocaleGuard locale(LocaleGuard::english());
  const auto r = registry();
  Variant app, book;
  // The reverse of the French case: the point now marks the decimals, so "12,5" stays text and
  // "12.5" becomes a number.
  exportTable(r, {{"12,5", "12.5"}}, app, book);
  returnToEventLoop();
  const auto cells = readFirstSheet(QDir(folder()).filePath("Classeur1.xlsx"));
  EXPECT_EQ(cells.at("A1").type, "s");
  EXPECT_EQ(cells.at("A1").value, "12,5");
  EXPECT_EQ(cells.at("B1").type, "n");
  EXPECT_EQ(cells.at("B1").value.toDouble(), 12.5);
}

TEST_F(Spreadsheet, EachExportGetsANewFileAndNoneIsOverwritten) {
  LocaleGuard locale(LocaleGuard::french());
  const auto r = registry();
  Variant app, book;
  exportTable(r, {{"premier"}}, app, book);
  returnToEventLoop();
  // Reusing app and book releases the first export's objects, and its file must survive that.
  exportTable(r, {{"second"}}, app, book);
  returnToEventLoop();
  EXPECT_EQ(files(), QStringList({"Classeur1.xlsx", "Classeur2.xlsx"}));
  EXPECT_EQ(readFirstSheet(QDir(folder()).filePath("Classeur1.xlsx")).at("A1").value, "premier");
  EXPECT_EQ(readFirstSheet(QDir(folder()).filePath("Classeur2.xlsx")).at("A1").value, "second");
  ASSERT_EQ(fake.launcher->started.size(), 2u);
  EXPECT_EQ(fake.launcher->started[1].arguments.last(), QDir(folder()).filePath("Classeur2.xlsx"));

  // An earlier run's files stay as they are: a new server goes on after them.
  QFile mine(QDir(folder()).filePath("Classeur3.xlsx"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  // This server knows nothing of the numbers the first one gave out, so it has to find the free
  // one from the folder: 1 to 3 are taken, 4 is next.
  const auto again = registry();
  exportTable(again, {{"troisième"}}, app, book);
  returnToEventLoop();
  EXPECT_EQ(files(),
            QStringList({"Classeur1.xlsx", "Classeur2.xlsx", "Classeur3.xlsx", "Classeur4.xlsx"}));
  // Four bytes is the length of "mine", so the foreign file was neither replaced nor extended.
  EXPECT_EQ(QFileInfo(mine.fileName()).size(), 4);
  EXPECT_EQ(readFirstSheet(QDir(folder()).filePath("Classeur1.xlsx")).at("A1").value, "premier");
}

TEST_F(Spreadsheet, WithoutAProgramForXlsxFilesThereIsNoSpreadsheet) {
  FakeDesktop bare;
  bare.setDefault(""); // the desktop knows no program for the type
  automation::ServerRegistry r;
  automation::SpreadsheetServer(bare.desktop(), folder()).registerIn(r);
  // Given non-object values beforehand, so that the Boolean type found after the failure shows app
  // was never assigned.
  Variant app(true), book(false);
  EXPECT_EQ(errorText([&] { exportTable(r, {{"x"}}, app, book); }), "Invalid class string");
  EXPECT_EQ(app.type(), Variant::Type::Boolean);
  returnToEventLoop();
  // Registering the server and failing to create the object must not make the folder either.
  EXPECT_FALSE(QFileInfo::exists(folder()));
  EXPECT_TRUE(bare.launcher->started.empty());
}

TEST_F(Spreadsheet, AWorkbookNeverShownLeavesNothingBehind) {
  const auto r = registry();
  {
    // visible is not set in this block, so the event loop has nothing to open. When app and book
    // go at the closing brace, the file that held the name must go with them.
    Variant app = r.create("Excel.Application");
    Variant book = app.method("Workbooks").method("Add");
    app.propertyPut("cells", 1, 1, QStringLiteral("x"));
    EXPECT_EQ(files(), QStringList{"Classeur1.xlsx"}); // the name is held meanwhile
    returnToEventLoop();
  }
  EXPECT_TRUE(files().isEmpty());
  EXPECT_TRUE(fake.launcher->started.empty());
}

TEST_F(Spreadsheet, CellsOutsideTheSheetOrWithoutAWorkbookFail) {
  const auto r = registry();
  Variant app = r.create("Excel.Application");
  // A valid address fails as well while no workbook has been added, with the same code as an
  // address off the sheet.
  EXPECT_EQ(errorText([&] { app.propertyPut("cells", 1, 1, QStringLiteral("x")); }),
            "OLE error 800A03EC");
  Variant book = app.method("Workbooks").method("Add");
  // An .xlsx sheet has 1048576 rows and 16384 columns. The pairs try zero for each index, one past
  // each limit, and negatives.
  for (const auto &[row, column] :
       std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}, {-1, -1}})
    EXPECT_EQ(errorText([&] { app.propertyPut("cells", row, column, QStringLiteral("x")); }),
              "OLE error 800A03EC");
  // One index and a value: the column is missing, which is reported differently from a bad
  // address.
  EXPECT_EQ(errorText([&] { app.propertyPut("cells", 1, QStringLiteral("x")); }),
            "Invalid number of parameters.");
  // The last cell of the sheet is still valid, so the limits are inclusive.
  EXPECT_EQ(errorText([&] { app.propertyPut("cells", 1048576, 16384, QStringLiteral("x")); }),
            "no error");
}

TEST_F(Spreadsheet, AFolderOthersCanReachIsRefused) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  // The folder exists before the server sees it and is open to other users.
  QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
  const auto r = registry();
  Variant app = r.create("Excel.Application");
  // Any error will do here; what counts is that no workbook file was put in the folder.
  EXPECT_NE(errorText([&] { app.method("Workbooks").method("Add"); }), "no error");
  EXPECT_TRUE(files().isEmpty());
}

} // namespace
