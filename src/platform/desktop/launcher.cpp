/*
 * Runs outside programs through QProcess, either let go at once or waited for with a time limit.
 */
#include "platform/desktop/launcher.h"

#include <QProcess>

namespace desktop {

namespace {
constexpr int queryTimeoutMs = 5000;
}

bool ProcessLauncher::startDetached(const QString &program, const QStringList &arguments) {
  return QProcess::startDetached(program, arguments);
}

std::optional<QByteArray> ProcessLauncher::output(const QString &program,
                                                  const QStringList &arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  // With no input to wait for, a program that reads it meets the end at once.
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted(queryTimeoutMs)) return std::nullopt;
  if (!process.waitForFinished(queryTimeoutMs)) {
    process.kill();
    // Lets the killed process end before its QProcess is destroyed; each wait has its own limit.
    process.waitForFinished(queryTimeoutMs);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return process.readAllStandardOutput();
}

} // namespace desktop
