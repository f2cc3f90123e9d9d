/*
 * Runs a test body directly, or, as root, in a forked child that gives up its rights and reports
 * through its exit status.
 */
#include "support/unprivileged.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

void withoutPrivileges(const QString &dir, const std::function<void()> &body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0777), 0);
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid has dropped root, setgid would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody, status " << status;
}

} // namespace support
