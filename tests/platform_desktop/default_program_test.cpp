/*
 * Checks how the default program for a document type is found and started with a document. Each
 * test builds a FakeDesktop from scripts and .desktop files, then asks the Desktop made from it.
 * The query script names a .desktop file, its Exec line is split and its field codes are filled
 * in, and the resulting command reaches a launcher that only records it. Tests then read that
 * record, so no real program starts. The last test checks the Exec splitting by itself.
 */
#include "platform/desktop/desktop_entry.h"
#include "platform_desktop/fake_desktop.h"

#include <gtest/gtest.h>

namespace {

const QString xlsx =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
// The spaces and the $( ) would be split or run if the path passed through a shell; the tests
// expect it as one unchanged argument.
const QString document = QStringLiteral("/tmp/dossier $(rm -rf x)/Classeur1.xlsx");

struct OpenCase {
  QString desktopId;
  QString exec;
  QStringList expectedArguments;
};

// The LibreOffice cases, flatpak included, expect -n just before the document, while other
// programs get the document alone. In the quoted case %i disappears, %f becomes the path and %% a
// single percent sign. An Exec line without a field code gets the document added at its end.
TEST(DefaultProgram, OpensTheDocumentWithTheExecLineOfTheDefaultProgram) {
  const std::vector<OpenCase> cases = {
      // LibreOffice opens the document as a template: a new untitled document.
      {"libreoffice-calc.desktop", "libreoffice --calc %U", {"--calc", "-n", document}},
      {"calc.desktop", "soffice --calc %F", {"--calc", "-n", document}},
      {"org.libreoffice.LibreOffice.calc.desktop",
       "flatpak run org.libreoffice.LibreOffice --calc %U",
       {"run", "org.libreoffice.LibreOffice", "--calc", "-n", document}},
      {"gnumeric.desktop", "gnumeric %U", {document}},
      {"tableur.desktop",
       R"(tableur "--title=Mon tableur" %i %f %% --x)",
       {"--title=Mon tableur", document, "%", "--x"}},
      {"tableur.desktop", "tableur --open", {"--open", document}},
  };
  for (const OpenCase &c : cases) {
    SCOPED_TRACE(c.exec.toStdString());
    FakeDesktop fake;
    // The first word of the Exec line is the program to create, such as flatpak for the flatpak
    // case; the path returned is what the launcher should be given.
    const QString program = fake.addProgram(c.exec.section(u' ', 0, 0));
    fake.addDesktopFile(c.desktopId, c.exec);
    fake.setDefault(c.desktopId);
    const desktop::Desktop desk = fake.desktop();
    EXPECT_EQ(desk.defaultApplication(xlsx), c.desktopId);
    EXPECT_TRUE(desk.hasProgramFor(xlsx));
    EXPECT_TRUE(desk.openAsNewDocument(document, xlsx));
    ASSERT_EQ(fake.launcher->started.size(), 1u);
    EXPECT_EQ(fake.launcher->started[0].program, program);
    EXPECT_EQ(fake.launcher->started[0].arguments, c.expectedArguments);
  }
}

TEST(DefaultProgram, ReadsTheAnswerOfGioWhenXdgMimeIsMissing) {
  FakeDesktop fake;
  fake.addProgram(QStringLiteral("gnumeric"));
  fake.addDesktopFile(QStringLiteral("gnumeric.desktop"), QStringLiteral("gnumeric %U"));
  // This script answers in French, with the type in quotation marks before the colon. The id must
  // come from the end of the first line, and other.desktop in the list of registered programs must
  // not be taken. setDefault is not used because it would install an xdg-mime.
  fake.addProgram(QStringLiteral("gio"),
                  "[ \"$1\" = mime ] && printf 'Application par d\\303\\251faut pour "
                  "\\302\\253 %s \\302\\273 : gnumeric.desktop\\nApplications "
                  "enregistr\\303\\251es :\\n\\tother.desktop\\n' \"$2\"\n");
  EXPECT_EQ(fake.desktop().defaultApplication(xlsx), QStringLiteral("gnumeric.desktop"));
}

// Each case breaks one link of the chain and keeps the others it needs, so the refusal can be
// traced to that link.
TEST(DefaultProgram, NoProgramWhenAnyLinkIsMissing) {
  struct Case {
    const char *what;
    std::function<void(FakeDesktop &)> setUp;
  };
  const std::vector<Case> cases = {
      {"no query program",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         f.addDesktopFile("gnumeric.desktop", "gnumeric %U");
       }},
      {"no default",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         f.addDesktopFile("gnumeric.desktop", "gnumeric %U");
         // The query succeeds but prints nothing.
         f.addProgram("xdg-mime", "exit 0\n");
       }},
      {"query fails",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         f.addDesktopFile("gnumeric.desktop", "gnumeric %U");
         // The id printed is usable, so only the exit status can cause the refusal.
         f.addProgram("xdg-mime", "echo gnumeric.desktop; exit 3\n");
       }},
      {"id outside the folders",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         f.addDesktopFile("gnumeric.desktop", "gnumeric %U");
         // Joined to the applications folder, this id would reach the existing file, so it has to
         // be refused for its form and not because the file is absent.
         f.setDefault("../applications/gnumeric.desktop");
       }},
      {"no .desktop file",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         f.setDefault("gnumeric.desktop");
       }},
      {"program gone",
       [](FakeDesktop &f) {
         f.addDesktopFile("gnumeric.desktop", "gnumeric %U");
         f.setDefault("gnumeric.desktop");
       }},
      {"broken quoting",
       [](FakeDesktop &f) {
         f.addProgram("gnumeric");
         // The quote is never closed, so the Exec line cannot be split.
         f.addDesktopFile("gnumeric.desktop", "\"gnumeric %U");
         f.setDefault("gnumeric.desktop");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FakeDesktop fake;
    c.setUp(fake);
    const desktop::Desktop desk = fake.desktop();
    EXPECT_FALSE(desk.hasProgramFor(xlsx));
    EXPECT_FALSE(desk.openAsNewDocument(document, xlsx));
    EXPECT_TRUE(fake.launcher->started.empty());
  }
}

TEST(DesktopEntry, SplitsExecLinesAsTheDesktopEntryFormatQuotesThem) {
  using desktop::splitExecLine;
  EXPECT_EQ(splitExecLine(QStringLiteral("  prog   a\tb  ")), QStringList({"prog", "a", "b"}));
  // Escapes are undone in two layers. \\$c first becomes \$c, and the quoting rules then leave $c.
  // \s becomes a space before the line is split, so d\se gives two arguments, d and e.
  EXPECT_EQ(splitExecLine(QStringLiteral(R"("/opt/mon prog" "a \"b\" \\$c" d\se)")),
            QStringList({"/opt/mon prog", R"(a "b" $c)", "d", "e"}));
  // Empty quotes still make an argument.
  EXPECT_EQ(splitExecLine(QStringLiteral(R"(prog "")")), QStringList({"prog", ""}));
  // Broken quoting gives nullopt, which callers can tell from a line with no words.
  EXPECT_EQ(splitExecLine(QStringLiteral(R"(prog "open)")), std::nullopt);
}

} // namespace
