/*
 * Checks the text form of a trajectory in both directions and the step that puts a parsed one into
 * an AnalysisState. formatTrajectory and parseTrajectory work on bytes, while saveTrajectory and
 * loadTrajectory go through a file. Parsing fills a separate TrajectoryData, and the state changes
 * only when applyTrajectory is called with it, so a file that fails to parse leaves the state as
 * it was. The layout is three header lines followed by one line per slot with X, a TAB and Y.
 * LocaleGuard sets the locale because coordinates are read according to it.
 */
#include "analysis/trajectory_file.h"
#include "platform/rtl/errors.h"
#include "support/error_text.h"
#include "support/locale_guard.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using analysis::AnalysisState;
using analysis::TrajectoryData;

// An unused slot takes three bytes, a TAB and CR LF, because a zero coordinate is written as no
// text.
QByteArray tabLines(int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i)
    out += "\t\r\n";
  return out;
}

AnalysisState workedExample() {
  AnalysisState s;
  s.distetal = 300;
  const float points[][2] = {{100, 200}, {150, 210}, {200, 230}};
  for (int i = 0; i < 3; ++i) {
    s.ptx[i] = points[i][0];
    s.pty[i] = points[i][1];
  }
  s.nbpt = 3;
  return s;
}

QByteArray header(const char *tau, const char *length, const char *line3) {
  return QByteArray(tau) + "\r\n" + length + "\r\n" + line3 + "\r\n";
}

TEST(FormatTrajectory, FreshStateGivesThe635ByteFile) {
  for (const QLocale &locale : {LocaleGuard::english(), LocaleGuard::french()}) {
    LocaleGuard guard(locale);
    const QByteArray bytes =
        analysis::formatTrajectory(AnalysisState(), QStringLiteral("40"), QStringLiteral("1"));
    // The size adds up as 4 + 3 + 25 bytes for the three header lines and 201 x 3 = 603 for the
    // empty slots.
    EXPECT_EQ(bytes.size(), 635);
    EXPECT_EQ(bytes, header("40", "1", " 0.00000000000000E+0000") + tabLines(201));
  }
}

TEST(FormatTrajectory, WorkedExampleGivesThe654ByteFile) {
  LocaleGuard guard(LocaleGuard::french());
  const QByteArray bytes =
      analysis::formatTrajectory(workedExample(), QStringLiteral("40"), QStringLiteral("10"));
  // Here the header takes 4 + 4 + 25 bytes, the three points 9 each and the other 198 slots 3
  // each: 33 + 27 + 594 = 654.
  EXPECT_EQ(bytes.size(), 654);
  EXPECT_EQ(bytes, header("40", "10", " 3.00000000000000E+0002") +
                       "100\t200\r\n150\t210\r\n200\t230\r\n" + tabLines(198));
  EXPECT_EQ(bytes.count("\r\n"), 204);
}

TEST(FormatTrajectory, LineThreeIsTheScientificForm) {
  // The number has a sign position (a space or a minus), fifteen significant digits and a
  // four-digit exponent. The separator stays a point although the locale set below is French.
  const std::pair<float, const char *> cases[] = {
      {0.0f, " 0.00000000000000E+0000"},   {78.5f, " 7.85000000000000E+0001"},
      {300.0f, " 3.00000000000000E+0002"}, {std::sqrt(16714.0f), " 1.29282638549805E+0002"},
      {-0.5f, "-5.00000000000000E-0001"},
  };
  LocaleGuard guard(LocaleGuard::french());
  for (const auto &[distetal, line] : cases) {
    SCOPED_TRACE(line);
    AnalysisState s;
    s.distetal = distetal;
    // Splitting at LF leaves the CR on each line, so the expected text ends with it.
    const QList<QByteArray> lines = analysis::formatTrajectory(s, {}, {}).split('\n');
    EXPECT_EQ(lines[2], QByteArray(line) + "\r");
  }
}

TEST(FormatTrajectory, WritesEverySlotAndTheTextsAsLatin1) {
  AnalysisState s;
  s.ptx[0] = 123;   // Y = 0: nothing after the TAB
  s.ptx[1] = -4.5f; // halves away from zero
  s.pty[1] = 2.5f;
  s.ptx[2] = 0.4f; // shows as nothing
  s.pty[2] = 7;
  s.ptx[200] = 640; // past the list, written too
  s.pty[200] = 480;
  const QByteArray bytes =
      analysis::formatTrajectory(s, QStringLiteral("33,5"), QStringLiteral("é"));
  const QList<QByteArray> lines = bytes.split('\n');
  // Slot k is on lines[k + 3], so slot 200 is lines[203]. Coordinates are rounded to whole numbers
  // with halves away from zero, unlike the half-to-even rounding of markBox: -4.5 gives -5 and 2.5
  // gives 3.
  ASSERT_EQ(lines.size(), 205); // 204 lines and nothing after the last CR LF
  EXPECT_EQ(lines[0], "33,5\r");
  EXPECT_EQ(lines[1], "\xe9\r");
  EXPECT_EQ(lines[3], "123\t\r");
  EXPECT_EQ(lines[4], "-5\t3\r");
  EXPECT_EQ(lines[5], "\t7\r");
  EXPECT_EQ(lines[203], "640\t480\r");
  EXPECT_EQ(lines[204], "");
}

std::string parseError(const QByteArray &bytes) {
  return errorText([&] { analysis::parseTrajectory(bytes); });
}

TEST(ParseTrajectory, ReadsWhatFormatWrites) {
  for (const QLocale &locale : {LocaleGuard::english(), LocaleGuard::french()}) {
    LocaleGuard guard(locale);
    AnalysisState s = workedExample();
    // This root is not a round decimal, so getting the same float back shows that the digits
    // written are enough for a single.
    s.distetal = std::sqrt(16714.0f);
    s.pty[0] = 0;
    // Slot 150 lies far beyond the three-point list; it must come back too, since the file carries
    // slots and not just the list. Whole numbers are used because a fraction would be lost in the
    // rounding on writing.
    s.ptx[150] = -12;
    s.pty[150] = 9;
    const TrajectoryData data = analysis::parseTrajectory(
        analysis::formatTrajectory(s, QStringLiteral("33,5"), QStringLiteral("Long é")));
    EXPECT_EQ(data.tautxt, QStringLiteral("33,5"));
    EXPECT_EQ(data.longetalontxt, QStringLiteral("Long é"));
    EXPECT_EQ(data.distetal, s.distetal);
    EXPECT_EQ(data.slotsRead, 201);
    for (int k = 0; k < analysis::kPointSlots; ++k) {
      ASSERT_EQ(data.ptx[k], s.ptx[k]) << k;
      ASSERT_EQ(data.pty[k], s.pty[k]) << k;
    }
  }
}

TEST(ParseTrajectory, SplitsLinesAtLfOrCrLfAndStopsAtByte26) {
  // Byte 26 ends the text even in mid-line. The piece before it, "5\t6", still counts as a point
  // line, which makes slotsRead 2; the valid line after the garbage is not reached.
  const QByteArray bytes =
      QByteArray("40\n1\r\n 7.85E1\n10\t20\r\n5\t6") + '\x1a' + "garbage\n7\t8\n";
  const TrajectoryData data = analysis::parseTrajectory(bytes);
  EXPECT_EQ(data.tautxt, "40");
  EXPECT_EQ(data.longetalontxt, "1");
  EXPECT_EQ(data.distetal, 78.5f);
  EXPECT_EQ(data.slotsRead, 2);
  EXPECT_EQ(data.ptx[0], 10.0f);
  EXPECT_EQ(data.pty[0], 20.0f);
  // A CR without LF stays in the line: "30\r" is not a number.
  EXPECT_EQ(parseError("40\n1\n0\n30\r\t40\n"), "'30\r' is not a valid floating point value");
  // A last line without a line end is read like any other.
  const TrajectoryData last = analysis::parseTrajectory("40\n1\n0\n10\t20\n5\t6");
  EXPECT_EQ(last.slotsRead, 2);
  EXPECT_EQ(last.pty[1], 6.0f);
}

TEST(ParseTrajectory, PointLinesSplitAtTheFirstTab) {
  struct Case {
    const char *line;
    float x, y;
  };
  // Without a TAB the whole line is taken as Y and X is 0. Empty text means 0, blanks around a
  // number are ignored, and a Y longer than ten characters is cut: 12345678901 reads as
  // 1234567890.
  const Case cases[] = {
      {"100\t200", 100, 200},
      {"\t", 0, 0},
      {"", 0, 0},
      {"123\t", 123, 0},
      {"123", 0, 123},
      {"\t12345678901", 0, 1234567890.0f},
      {"12345678901", 0, 1234567890.0f},
      {" 7 \t -3 ", 7, -3},
      {"1.5e2\t2", 150, 2},
  };
  LocaleGuard guard(LocaleGuard::english());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The first two header lines may be empty since they are kept as text, but the third needs a
    // number, hence the "0".
    const TrajectoryData data = analysis::parseTrajectory(header("", "", "0") + c.line + "\r\n");
    EXPECT_EQ(data.slotsRead, 1);
    EXPECT_EQ(data.ptx[0], c.x);
    EXPECT_EQ(data.pty[0], c.y);
  }
  // The second TAB stays inside the Y text, which makes it invalid instead of starting a third
  // field.
  EXPECT_EQ(parseError(header("", "", "0") + "1\t2\t3\r\n"),
            "'2\t3' is not a valid floating point value");
  EXPECT_EQ(parseError(header("", "", "0") + "x\t2\r\n"),
            "'x' is not a valid floating point value");
}

// Line three reads the same in either locale, whereas a coordinate with a fraction is accepted
// only with the current locale's separator. Files written by formatTrajectory avoid the difference
// because their coordinates are whole.
TEST(ParseTrajectory, CoordinatesFollowTheLocaleAndLineThreeAPoint) {
  {
    LocaleGuard guard(LocaleGuard::french());
    const TrajectoryData data =
        analysis::parseTrajectory(header("", "", " 7.85000000000000E+0001") + "12,5\t3,25\r\n");
    EXPECT_EQ(data.distetal, 78.5f);
    EXPECT_EQ(data.ptx[0], 12.5f);
    EXPECT_EQ(data.pty[0], 3.25f);
    EXPECT_EQ(parseError(header("", "", "7,85") + "\t\r\n"),
              "'7,85' is not a valid floating point value");
    EXPECT_EQ(parseError(header("", "", "0") + "12.5\t3\r\n"),
              "'12.5' is not a valid floating point value");
  }
  LocaleGuard guard(LocaleGuard::english());
  EXPECT_EQ(parseError(header("", "", "0") + "12,5\t3\r\n"),
            "'12,5' is not a valid floating point value");
}

TEST(ParseTrajectory, MissingLinesReadAsEmpty) {
  EXPECT_EQ(parseError(""), "'' is not a valid floating point value");
  // A missing third line reads as empty text, and the distance refuses that, unlike a coordinate,
  // for which empty means 0.
  EXPECT_EQ(parseError("40\r\n1\r\n"), "'' is not a valid floating point value");
  const TrajectoryData data = analysis::parseTrajectory("40\r\n1\r\n300\r\n");
  // Absent point lines are not counted as empty slots.
  EXPECT_EQ(data.slotsRead, 0);
  EXPECT_EQ(data.distetal, 300.0f);
}

TEST(ParseTrajectory, IgnoresLinesPastTheLastSlot) {
  LocaleGuard guard(LocaleGuard::english());
  QByteArray bytes = header("40", "1", "0");
  for (int k = 0; k < 201; ++k)
    bytes += QByteArray::number(k + 1) + "\t1\r\n";
  // Converting either of these lines would throw, so the test passes only if reading stops after
  // slot 200.
  bytes += "not a number\r\nneither\r\n";
  const TrajectoryData data = analysis::parseTrajectory(bytes);
  EXPECT_EQ(data.slotsRead, 201);
  EXPECT_EQ(data.ptx[200], 201.0f);
}

TEST(ParseTrajectory, RefusesValuesTooLargeForSingle) {
  LocaleGuard guard(LocaleGuard::english());
  // The largest single is about 3.4e38, so 1e39 and -4e38 are out of range. 1e5000 exceeds a
  // double as well and must still give the overflow error, not an infinity or the invalid-number
  // message.
  EXPECT_EQ(parseError(header("", "", "1e39")), "Floating point overflow");
  EXPECT_EQ(parseError(header("", "", "0") + "1\t-4e38\r\n"), "Floating point overflow");
  EXPECT_EQ(parseError(header("", "", "1e5000")), "Floating point overflow");
}

TEST(ApplyTrajectory, SetsTheStateFromWhatWasRead) {
  LocaleGuard guard(LocaleGuard::english());
  AnalysisState s;
  // Ten old points outnumber the three in the file, so slots 3 to 9 become empty only if the
  // TAB-only lines are applied as zeros.
  for (int k = 0; k < 10; ++k) {
    s.ptx[k] = static_cast<float>(k + 1);
    s.pty[k] = 5;
  }
  s.nbpt = 10;
  s.origx = 4;
  const TrajectoryData data = analysis::parseTrajectory(
      analysis::formatTrajectory(workedExample(), QStringLiteral("40"), QStringLiteral("10")));
  const analysis::TrajectoryBoxes boxes = analysis::applyTrajectory(s, data);
  EXPECT_EQ(boxes.tautxt, "40");
  EXPECT_EQ(boxes.longetalontxt, "10");
  EXPECT_EQ(s.distetal, 300.0f);
  // The flag is not in the file; it goes up because the distance read is not zero.
  EXPECT_TRUE(s.etalcharge);
  EXPECT_EQ(s.listLength(), 3); // the TAB-only lines clear the old points
  EXPECT_EQ(s.nbpt, 3);
  EXPECT_EQ(s.ptx[3], 0.0f);
  // The file holds no origin, so the one already set has to stay.
  EXPECT_EQ(s.origx, 4);
}

// Both starting values of the flag are tried, since a zero distance must neither set nor clear it.
TEST(ApplyTrajectory, ZeroDistanceKeepsTheFlagAndUnreadSlotsStay) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    AnalysisState s;
    s.distetal = 50;
    s.etalcharge = flag;
    for (int k = 0; k < 5; ++k)
      s.ptx[k] = s.pty[k] = 9;
    const TrajectoryData data = analysis::parseTrajectory("40\r\n1\r\n0\r\n1\t2\r\n3\t4\r\n");
    analysis::applyTrajectory(s, data);
    EXPECT_EQ(s.distetal, 0.0f);
    EXPECT_EQ(s.etalcharge, flag);
    EXPECT_EQ(s.ptx[1], 3.0f);
    EXPECT_EQ(s.ptx[2], 9.0f);
    // Two point lines overwrite slots 0 and 1, and slots 2 to 4 keep their 9. nbpt is counted over
    // the merged list, giving 5, not the 2 slots read.
    EXPECT_EQ(s.nbpt, 5);
  }
}

TEST(ApplyTrajectory, ListWithAGapEndsAtTheGap) {
  AnalysisState s;
  analysis::applyTrajectory(s, analysis::parseTrajectory("40\r\n1\r\n0\r\n1\t2\r\n\t\r\n5\t6\r\n"));
  // The empty second line puts a zero X in slot 1, so the count stops at 1 although slot 2 is
  // still filled.
  EXPECT_EQ(s.nbpt, 1);
  EXPECT_EQ(s.ptx[2], 5.0f);
}

// Each test gets its own temporary folder, which QTemporaryDir deletes with its contents when the
// fixture is destroyed.
class TrajectoryFileTest : public ::testing::Test {
protected:
  QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(TrajectoryFileTest, SavesAndLoadsInBothLocales) {
  for (const QLocale &locale : {LocaleGuard::english(), LocaleGuard::french()}) {
    LocaleGuard guard(locale);
    AnalysisState s = workedExample();
    s.distetal = 78.5f;
    analysis::saveTrajectory(path("a.trj"), s, QStringLiteral("40"), QStringLiteral("10"));
    QFile f(path("a.trj"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size matches the in-memory one for 300 because line three has a fixed width.
    EXPECT_EQ(f.size(), 654);
    AnalysisState back;
    const auto boxes = analysis::applyTrajectory(back, analysis::loadTrajectory(path("a.trj")));
    EXPECT_EQ(boxes.longetalontxt, "10");
    EXPECT_EQ(back.distetal, 78.5f);
    EXPECT_TRUE(back.etalcharge);
    EXPECT_EQ(back.nbpt, 3);
    for (int k = 0; k < analysis::kPointSlots; ++k)
      ASSERT_TRUE(back.ptx[k] == s.ptx[k] && back.pty[k] == s.pty[k]) << k;
  }
}

TEST_F(TrajectoryFileTest, FailuresLeaveStateAndFilesAlone) {
  QFile bad(path("bad.trj"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The first point line is valid and the second is not, so the failure comes after part of the
  // file has been converted.
  bad.write("40\r\n1\r\n0\r\n1\t2\r\nx\t3\r\n");
  bad.close();
  EXPECT_THROW(analysis::loadTrajectory(path("bad.trj")), rtl::EConvertError);
  // The exception is caught by hand because its code and message are checked; ADD_FAILURE covers
  // the case where nothing is thrown.
  try {
    analysis::loadTrajectory(path("missing.trj"));
    ADD_FAILURE() << "no error";
  } catch (const rtl::EInOutError &e) {
    EXPECT_EQ(e.errorCode, 2);
    EXPECT_EQ(e.message(), "File not found");
  }
  try {
    analysis::saveTrajectory(path("nofolder/a.trj"), AnalysisState(), "40", "1");
    ADD_FAILURE() << "no error";
  } catch (const rtl::EInOutError &e) {
    // A missing folder gives 3, distinct from the 2 of a missing file.
    EXPECT_EQ(e.errorCode, 3);
  }
}

// Returns 0 when nothing is thrown. Exceptions of other types pass through and fail the calling
// test.
int ioCode(const std::function<void()> &f) {
  try {
    f();
  } catch (const rtl::EInOutError &e) {
    return e.errorCode;
  }
  return 0;
}

TEST_F(TrajectoryFileTest, LargeFilesGiveWhatTheirFirstLinesGive) {
  // Megabytes of point lines past the 201 slots: read as the file's first 204 lines.
  QByteArray bytes = header("40", "1", " 3.00000000000000E+0002");
  // Slot k holds k + 1 and 2k + 1, so slot 200 must read 201 and 401; a shift by one line would
  // show up in both.
  for (int k = 0; bytes.size() < 4 * 1024 * 1024; ++k)
    bytes += QByteArray::number(k + 1) + "\t" + QByteArray::number(2 * k + 1) + "\r\n";
  QFile big(path("big.trj"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(bytes);
  big.close();
  const TrajectoryData data = analysis::loadTrajectory(path("big.trj"));
  EXPECT_EQ(data.slotsRead, analysis::kPointSlots);
  EXPECT_EQ(data.distetal, 300.0f);
  EXPECT_EQ(data.ptx[200], 201.0f);
  EXPECT_EQ(data.pty[200], 401.0f);

  // A line no trajectory file holds is refused, in a file or in memory.
  const QByteArray huge = header("40", "1", "0") + QByteArray(2 * 1024 * 1024, '5');
  QFile hugeFile(path("huge.trj"));
  ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
  hugeFile.write(huge);
  hugeFile.close();
  // The digits form one 2 MiB line without an end. Cutting Y to ten characters would have made it
  // a valid 5555555555, so code 106 shows that the length itself is refused.
  EXPECT_EQ(ioCode([&] { analysis::loadTrajectory(path("huge.trj")); }), 106);
  EXPECT_EQ(ioCode([&] { analysis::parseTrajectory(huge); }), 106);
}

TEST_F(TrajectoryFileTest, OnlyRegularFilesAreRead) {
  const QString fifo = path("fifo.trj");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString &name : {fifo, dir.path()}) {
    // Opening a FIFO for reading normally blocks until a writer appears, so the load runs on
    // another thread and this one can keep the deadline.
    auto reading = std::async(std::launch::async,
                              [name] { return ioCode([&] { analysis::loadTrajectory(name); }); });
    // Should the read wait on the FIFO, its other end is opened and closed after a deadline, so
    // that the test fails instead of hanging.
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "reading " << name.toStdString() << " waits";
      // O_NONBLOCK makes this open return at once with an error if nobody is reading any more.
      // Otherwise it releases the waiting reader, and the close then gives it end of file.
      const int writer = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    // A FIFO and a folder must both be refused with code 5.
    EXPECT_EQ(reading.get(), 5) << name.toStdString();
  }
}

} // namespace
