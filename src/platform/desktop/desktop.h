#pragma once
// The user's desktop: programs on the PATH, the default program for a kind of document,
// and the display settings.
#include "platform/desktop/launcher.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace desktop {

// A program to start: its full path and its arguments.
struct Command {
  QString program;
  QStringList arguments;
};

class Desktop {
public:
  // programPath: the folders programs are looked for in (empty: the PATH);
  // applicationDirs: the folders of .desktop files (empty: the user's and the system's).
  explicit Desktop(std::shared_ptr<Launcher> launcher = std::make_shared<ProcessLauncher>(),
                   QStringList programPath = {}, QStringList applicationDirs = {});

  // The full path of an executable program of that name, or an empty text.
  QString findProgram(const QString &name) const;

  // The .desktop id of the default program for a MIME type, or an empty text.
  QString defaultApplication(const QString &mimeType) const;

  // Whether the default program for the MIME type is there to be started.
  bool hasProgramFor(const QString &mimeType) const;

  // Opens the file, detached, in the default program for the MIME type; as a new untitled
  // document where the program allows it (LibreOffice opens it as a template). False when
  // there is no such program or it did not start.
  bool openAsNewDocument(const QString &file, const QString &mimeType) const;

  // Starts the first display-settings program installed, detached; false when none started.
  bool startDisplaySettings() const;

private:
  std::optional<Command> documentCommand(const QString &file, const QString &mimeType) const;
  QString desktopFile(const QString &desktopId) const;
  QString resolve(const QString &program) const;

  std::shared_ptr<Launcher> launcher_;
  QStringList programPath_;
  QStringList applicationDirs_;
};

} // namespace desktop
