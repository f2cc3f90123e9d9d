#include "platform/rtl/errors.h"
#include "platform/rtl/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(IoErrorText, GivesTheRunTimeTexts) {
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
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Permissions do not bind root: run as root, the checks go to a child process that runs as
  // "nobody", and its failures fail the test.
  void withoutPrivileges(const std::function<void()> &body) {
    if (geteuid() != 0) {
      body();
      return;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      body();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody, status " << status;
  }

  QTemporaryDir dir;
};

TEST_F(TextFileTest, ReadsAllBytes) {
  QByteArray bytes("40\r\n1\r\n\x1a\x00\xff", 10);
  bytes += QByteArray(200000, 'x'); // more than one read
  writeFile(path("a.trj"), bytes);
  EXPECT_EQ(rtl::ReadFileBytes(path("a.trj")), bytes);
  writeFile(path("empty"), {});
  EXPECT_TRUE(rtl::ReadFileBytes(path("empty")).isEmpty());
}

TEST_F(TextFileTest, ReadFailuresGiveTheirCodes) {
  writeFile(path("plain"), "x");
  EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(path("missing.trj")); }), 2);
  EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(path("nofolder/a.trj")); }), 2);
  EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(path("plain/a.trj")); }), 3);
  EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(dir.path()); }), 5);
  EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(QString()); }), 2);
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
  writeFile(path("locked"), "x");
  ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0), 0);
  withoutPrivileges([&] { EXPECT_EQ(ioCode([&] { rtl::ReadFileBytes(path("locked")); }), 5); });
}

TEST_F(TextFileTest, WritesANewFileWithTheUsualMode) {
  rtl::WriteFileSafely(path("new.trj"), "abc\r\n");
  EXPECT_EQ(contents(path("new.trj")), "abc\r\n");
  EXPECT_EQ(entries(), QStringList{"new.trj"});
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path("new.trj")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TextFileTest, ReplacesAnOldFileKeepingItsMode) {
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
  const FailingWrite cases[] = {
      {"disk full", ENOSPC, 101}, {"no progress", 0, 101}, {"quota", EDQUOT, EDQUOT}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path("keep.trj"), "old content");
    size_t written = 0;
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
  ASSERT_EQ(::chmod(QFile::encodeName(path("ro")).constData(), 0555), 0);
  withoutPrivileges([&] {
    EXPECT_EQ(ioCode([&] { rtl::WriteFileSafely(path("ro/a.trj"), "new"); }), 5);
    EXPECT_EQ(contents(path("ro/a.trj")), "old");
  });
  ::chmod(QFile::encodeName(path("ro")).constData(), 0755);
}

} // namespace
