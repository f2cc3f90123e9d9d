/*
 * Pins reading the first lines of a text file, replacing a file whole, and turning system errors
 * into numbered I/O errors. Most tests work on real files in a temporary folder, run the call
 * through ioCode and compare the code it raised. Write tests then also check the file's content
 * and the folder's listing, so that a damaged old file or a leftover temporary one is noticed. An
 * injected write function stands in for a slow or full disk.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/text_file.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(IoErrorText, GivesTheRunTimeTexts) {
  // A code without a text of its own is shown by number, as 32, 1 and 0 are here.
  const std::pair<int, const char *> cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {32, "I/O error 32"},
      {1, "I/O error 1"},
      {0, "I/O error 0"},
  };
  for (const auto &[code, text] : cases)
    EXPECT_EQ(rtl::IoErrorText(code), text) << code;
}

TEST(IoCodeFromErrno, MapsSystemErrors) {
  // Several system errors share one code, such as EACCES, EPERM, EROFS and EISDIR for 5. Errors
  // without a mapping keep their own number, as EBUSY and EXDEV do.
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},    {EACCES, 5},    {EPERM, 5},
      {EROFS, 5},  {EISDIR, 5},  {ENOSPC, 101}, {EBUSY, EBUSY}, {EXDEV, EXDEV},
  };
  for (const auto &[err, code] : cases)
    EXPECT_EQ(rtl::IoCodeFromErrno(err), code) << err;
}

TEST(RaiseIoError, CarriesCodeAndText) {
  try {
    rtl::RaiseIoError(101);
  } catch (const rtl::EInOutError &e) {
    EXPECT_EQ(e.errorCode, 101);
    EXPECT_EQ(e.message(), "Disk full");
  }
}

// Gives the code of the EInOutError that f raises, or 0 if it raises nothing; other exceptions
// pass through and fail the test. It also checks that the message belongs to the code, so callers
// need compare only the number.
int ioCode(const std::function<void()> &f) {
  try {
    f();
  } catch (const rtl::EInOutError &e) {
    EXPECT_EQ(e.message(), rtl::IoErrorText(e.errorCode));
    return e.errorCode;
  }
  return 0;
}

QByteArray contents(const QString &path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class TextFileTest : public ::testing::Test {
protected:
  QString path(const QString &name) const { return dir.filePath(name); }
  // Hidden entries are included so that a leftover temporary file shows up even if its name starts
  // with a dot.
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Permissions do not bind root: see support::withoutPrivileges.
  void withoutPrivileges(const std::function<void()> &body) {
    support::withoutPrivileges(dir.path(), body);
  }

  QTemporaryDir dir;
};

constexpr int Lines = 204;
constexpr qsizetype LineBytes = 4096;

QList<QByteArray> readLines(const QString &path) {
  return rtl::ReadTextLines(path, Lines, LineBytes);
}

TEST(SplitTextLines, CutsLinesAsTheRunTimeReadsThem) {
  using L = QList<QByteArray>;
  // A line ends at "\n", and one "\r" just before it is dropped; other "\r" bytes stay in the
  // line. A final line break adds no empty line. The byte 0x1A ends the text wherever it stands.
  // Its literal is split in two because the hex escape would otherwise take in the "c" after it,
  // and the length of 7 is given to match the bytes.
  const std::pair<QByteArray, L> cases[] = {
      {"", L{}},
      {"a", L{"a"}},
      {"a\r\nb\nc", L{"a", "b", "c"}},
      {"a\r\n\r\n\n", L{"a", "", ""}},
      {"a\rb\r\n", L{"a\rb"}},
      {"a\r", L{"a\r"}},
      {QByteArray("a\nb\x1a"
                  "c\nd",
                  7),
       L{"a", "b"}},
      {QByteArray("\x1a\n", 2), L{}},
      {QByteArray(LineBytes, 'x') + "\r\n", L{QByteArray(LineBytes, 'x')}},
  };
  for (const auto &[bytes, lines] : cases)
    EXPECT_EQ(rtl::SplitTextLines(bytes, Lines, LineBytes), lines) << bytes.toStdString();
  // The second argument limits the number of lines: the rest is left out without an error.
  EXPECT_EQ(rtl::SplitTextLines("1\n2\n3\n4\n", 2, LineBytes), (L{"1", "2"}));
}

TEST(SplitTextLines, RefusesALineLongerThanTheBound) {
  // The bound is on the line without its ending, so 4096 bytes plus "\r\n" passed above. Here the
  // lone "\r" has no "\n" after it, counts as content and makes 4097.
  for (const QByteArray &bytes : {QByteArray(LineBytes + 1, 'x'), QByteArray(LineBytes, 'x') + "\r",
                                  "1\n" + QByteArray(LineBytes + 1, 'x') + "\n2\n"})
    EXPECT_EQ(ioCode([&] { rtl::SplitTextLines(bytes, Lines, LineBytes); }), 106);
  // Past the lines wanted, nothing is looked at.
  EXPECT_EQ(rtl::SplitTextLines("1\n" + QByteArray(LineBytes + 1, 'x'), 1, LineBytes).size(), 1);
}

TEST_F(TextFileTest, ReadsTheFirstLinesOfAFile) {
  QByteArray bytes;
  // The lines grow by 10 bytes each to 2990, below the bound of 4096, and the two kinds of line
  // ending alternate. Of the 300 lines, 204 are wanted, so the last one returned is number 203
  // with 2030 letters.
  for (int i = 0; i < 300; ++i)
    bytes += QByteArray::number(i) + '\t' + QByteArray(i * 10, 'y') + (i % 2 ? "\r\n" : "\n");
  writeFile(path("a.trj"), bytes); // lines cross the reads' buffers
  const QList<QByteArray> lines = readLines(path("a.trj"));
  EXPECT_EQ(lines, rtl::SplitTextLines(bytes, Lines, LineBytes));
  ASSERT_EQ(lines.size(), Lines);
  EXPECT_EQ(lines.back(), "203\t" + QByteArray(2030, 'y'));
  writeFile(path("empty"), {});
  EXPECT_TRUE(readLines(path("empty")).isEmpty());
}

TEST_F(TextFileTest, LargeFilesAreReadNoFurtherThanNeeded) {
  // Megabytes of short lines: the first ones come back.
  QByteArray many;
  // At 9 bytes a line this makes about 466,000 lines, of which 204 are asked for.
  while (many.size() < 4 * 1024 * 1024)
    many += "100\t200\r\n";
  writeFile(path("many.trj"), many);
  const QList<QByteArray> lines = readLines(path("many.trj"));
  ASSERT_EQ(lines.size(), Lines);
  EXPECT_EQ(lines.front(), "100\t200");
  // One huge line is refused.
  writeFile(path("huge.trj"), "40\r\n" + QByteArray(4 * 1024 * 1024, '7'));
  // The long line is the second one, within the 204 wanted, so its length matters and gives 106.
  EXPECT_EQ(ioCode([&] { readLines(path("huge.trj")); }), 106);
}

TEST_F(TextFileTest, ReadFailuresGiveTheirCodes) {
  writeFile(path("plain"), "x");
  // When reading, a missing folder gives 2 just like a missing file, and so does an empty name. A
  // plain file used as a folder gives 3, and a folder opened as a file gives 5.
  EXPECT_EQ(ioCode([&] { readLines(path("missing.trj")); }), 2);
  EXPECT_EQ(ioCode([&] { readLines(path("nofolder/a.trj")); }), 2);
  EXPECT_EQ(ioCode([&] { readLines(path("plain/a.trj")); }), 3);
  EXPECT_EQ(ioCode([&] { readLines(dir.path()); }), 5);
  EXPECT_EQ(ioCode([&] { readLines(QString()); }), 2);
}

TEST_F(TextFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  const QString fifo = path("fifo.trj");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString &name : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
    // The read runs on its own thread so that the test can give up waiting. The name is captured
    // by value, which gives that thread its own copy.
    auto reading =
        std::async(std::launch::async, [name] { return ioCode([&] { readLines(name); }); });
    // Should the read wait on the FIFO, its other end is opened and closed after a deadline, so
    // that the test fails instead of hanging.
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "reading " << name.toStdString() << " waits";
      // Opening the writing end releases a reader stuck in open, and closing it gives that reader
      // an end of file. O_NONBLOCK keeps this open from waiting in turn when nobody is reading.
      const int writer = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(reading.get(), 5) << name.toStdString();
  }
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
  writeFile(path("locked"), "x");
  ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0), 0);
  withoutPrivileges([&] { EXPECT_EQ(ioCode([&] { readLines(path("locked")); }), 5); });
}

TEST_F(TextFileTest, WritesANewFileWithTheUsualMode) {
  rtl::WriteFileSafely(path("new.trj"), "abc\r\n");
  EXPECT_EQ(contents(path("new.trj")), "abc\r\n");
  EXPECT_EQ(entries(), QStringList{"new.trj"});
  // The process mask can be read only by setting it, so it is put back at once. With a mask of 022
  // the new file must have mode 0644, as if created in the ordinary way.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path("new.trj")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TextFileTest, ReplacesAnOldFileKeepingItsMode) {
  // The old content is longer than the new, so any remainder of it would show. Mode 0640 differs
  // from the 0644 a new file gets under the common mask 022, which shows that the mode was carried
  // over.
  writeFile(path("old.trj"), QByteArray(5000, 'o'));
  ASSERT_EQ(::chmod(QFile::encodeName(path("old.trj")).constData(), 0640), 0);
  rtl::WriteFileSafely(path("old.trj"), "new");
  EXPECT_EQ(contents(path("old.trj")), "new");
  EXPECT_EQ(entries(), QStringList{"old.trj"});
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path("old.trj")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TextFileTest, ShortWritesStillWriteEverything) {
  const QByteArray bytes(1000, 'z');
  int calls = 0;
  // Accepts one byte per call and says so in its result. The caller has to go on from there with
  // the rest, which takes exactly 1000 calls for 1000 bytes.
  rtl::WriteFileSafely(path("slow"), bytes, [&](int fd, const void *data, size_t) {
    ++calls;
    return ::write(fd, data, 1);
  });
  EXPECT_EQ(contents(path("slow")), bytes);
  EXPECT_EQ(calls, 1000);
}

struct FailingWrite {
  const char *name;
  int err; // 0: the writer stops accepting bytes
  int code;
};

TEST_F(TextFileTest, FailurePartWayKeepsTheOldFile) {
  // A write that accepts nothing and sets no error is reported as a full disk, 101, instead of
  // being tried for ever. EDQUOT has no mapping, so its own number comes back.
  const FailingWrite cases[] = {
      {"disk full", ENOSPC, 101}, {"no progress", 0, 101}, {"quota", EDQUOT, EDQUOT}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path("keep.trj"), "old content");
    size_t written = 0;
    // The first call really writes 50 of the 100 bytes, and later ones fail, so the failure comes
    // with new content partly on disk. The count in written also serves as the mark that the first
    // call is over.
    auto halfThenFail = [&](int fd, const void *data, size_t size) -> ssize_t {
      if (written == 0) {
        written = size / 2;
        return ::write(fd, data, written);
      }
      if (c.err == 0) return 0;
      errno = c.err;
      return -1;
    };
    EXPECT_EQ(
        ioCode([&] { rtl::WriteFileSafely(path("keep.trj"), QByteArray(100, 'n'), halfThenFail); }),
        c.code);
    EXPECT_EQ(contents(path("keep.trj")), "old content");
    EXPECT_EQ(entries(), QStringList{"keep.trj"}); // no temporary file left
  }
}

TEST_F(TextFileTest, CreateFailuresGiveTheirCodes) {
  writeFile(path("plain"), "x");
  QDir(dir.path()).mkdir("folder");
  // Unlike reading, where a missing folder gives 2, creating a file in one gives 3, and so does an
  // empty name. An existing folder as the target gives 5 and must be left in place.
  EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("nofolder/a.trj"), "x"); }), 3);
  EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("plain/a.trj"), "x"); }), 3);
  EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(QString(), "x"); }), 3);
  EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("folder"), "x"); }), 5);
  EXPECT_TRUE(QFileInfo(path("folder")).isDir());
  EXPECT_EQ(contents(path("plain")), "x");
  EXPECT_EQ(entries(), (QStringList{"folder", "plain"}));
}

TEST_F(TextFileTest, ReadOnlyFileIsNotReplaced) {
  writeFile(path("ro.trj"), "old");
  // Renaming over a file needs write permission on the folder, not on the file, so this pins that
  // the file's own read-only mode is respected.
  ASSERT_EQ(::chmod(QFile::encodeName(path("ro.trj")).constData(), 0444), 0);
  withoutPrivileges([&] {
    EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("ro.trj"), "new"); }), 5);
    EXPECT_EQ(contents(path("ro.trj")), "old");
    EXPECT_EQ(entries(), QStringList{"ro.trj"});
  });
}

TEST_F(TextFileTest, ReadOnlyFolderIsAccessDenied) {
  QDir(dir.path()).mkdir("ro");
  writeFile(path("ro/a.trj"), "old");
  // Mode 0555 lets the folder be read but no entry be created or removed. It is lifted again at
  // the end, since the fixture has to delete the file inside when it removes its folder.
  ASSERT_EQ(::chmod(QFile::encodeName(path("ro")).constData(), 0555), 0);
  withoutPrivileges([&] {
    EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("ro/a.trj"), "new"); }), 5);
    EXPECT_EQ(contents(path("ro/a.trj")), "old");
  });
  ::chmod(QFile::encodeName(path("ro")).constData(), 0755);
}

// Without the flush to disk, a file is still replaced whole or not at all.
TEST_F(TextFileTest, UnsyncedWritesReplaceWholeOrNotAtAll) {
  writeFile(path("frame.bmp"), "old frame");
  // The empty braces fill the writer's place so that the durability argument can be given.
  rtl::WriteFileSafely(path("frame.bmp"), "new frame", {}, rtl::Durability::Unsynced);
  EXPECT_EQ(contents(path("frame.bmp")), "new frame");
  bool once = false;
  // Half of the 100 bytes are written, then the disk is full. The content expected afterwards is
  // that of the successful replacement above, not the first "old frame".
  auto failAfterHalf = [&](int fd, const void *data, size_t size) -> ssize_t {
    if (!once) {
      once = true;
      return ::write(fd, data, size / 2);
    }
    errno = ENOSPC;
    return -1;
  };
  EXPECT_EQ(ioCode([&] {
              rtl::WriteFileSafely(path("frame.bmp"), QByteArray(100, 'n'), failAfterHalf,
                                   rtl::Durability::Unsynced);
            }),
            101);
  EXPECT_EQ(contents(path("frame.bmp")), "new frame");
  EXPECT_EQ(entries(), QStringList{"frame.bmp"});
}

} // namespace
