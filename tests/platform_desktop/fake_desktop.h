#pragma once
// A desktop made of small scripts in a temporary folder, and a launcher that records what
// would be started instead of starting it.
#include "platform/desktop/desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

struct RecordingLauncher : desktop::ProcessLauncher {
  std::vector<desktop::Command> started;
  bool startSucceeds = true;
  bool startDetached(const QString &program, const QStringList &arguments) override {
    started.push_back({program, arguments});
    return startSucceeds;
  }
};

class FakeDesktop {
public:
  FakeDesktop() {
    QDir(dir_.path()).mkpath(QStringLiteral("bin"));
    QDir(dir_.path()).mkpath(QStringLiteral("applications"));
  }

  QString bin() const { return dir_.filePath(QStringLiteral("bin")); }
  QString applications() const { return dir_.filePath(QStringLiteral("applications")); }

  // A program on the fake PATH running the shell script body.
  QString addProgram(const QString &name, const QByteArray &body = "exit 0\n",
                     bool executable = true) const {
    const QString path = QDir(bin()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body);
    file.close();
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) perms |= QFile::ExeOwner;
    file.setPermissions(perms);
    return path;
  }

  // An xdg-mime answering "query default TYPE" with the id for every type.
  void setDefault(const QString &desktopId) const {
    addProgram(QStringLiteral("xdg-mime"),
               "[ \"$1 $2\" = \"query default\" ] && echo '" + desktopId.toUtf8() + "'\n");
  }

  void addDesktopFile(const QString &id, const QString &exec) const {
    QFile file(QDir(applications()).filePath(id));
    file.open(QIODevice::WriteOnly);
    file.write("[Desktop Entry]\nType=Application\nName=Calc\nExec=" + exec.toUtf8() +
               "\n\n[Desktop Action New]\nExec=other --new\n");
  }

  // The usual case: a spreadsheet program as the default for every type.
  void installSpreadsheet(const QString &exec = QStringLiteral("libreoffice --calc %U")) const {
    addProgram(exec.section(u' ', 0, 0));
    addDesktopFile(QStringLiteral("libreoffice-calc.desktop"), exec);
    setDefault(QStringLiteral("libreoffice-calc.desktop"));
  }

  desktop::Desktop desktop() const { return desktop::Desktop(launcher, {bin()}, {applications()}); }

  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();

private:
  QTemporaryDir dir_;
};
