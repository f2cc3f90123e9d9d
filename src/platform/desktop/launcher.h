#pragma once
// Starting outside programs: the seam that tests replace to see what would be started.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace desktop {

class Launcher {
public:
  virtual ~Launcher() = default;
  // Starts the program with these arguments, detached (no shell); false when it did not start.
  virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
  // Runs the program to its end and gives its standard output; nothing when it could not run,
  // failed or took too long.
  virtual std::optional<QByteArray> output(const QString &program,
                                           const QStringList &arguments) = 0;
};

// Launcher on QProcess.
class ProcessLauncher : public Launcher {
public:
  bool startDetached(const QString &program, const QStringList &arguments) override;
  std::optional<QByteArray> output(const QString &program, const QStringList &arguments) override;
};

} // namespace desktop
