#pragma once
// A box of the mounted file systems a user keeps files on (see mounted_drives.h). Linked to
// a directory list, picking a drive makes its mount point the list's folder, and the box
// shows the drive of the list's folder.
#include <QComboBox>
#include <QPointer>

namespace forms {

class DirectoryListBox;

class DriveComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit DriveComboBox(QWidget *parent = nullptr,
                         const QString &mountsFile = QStringLiteral("/proc/self/mounts"),
                         const QString &home = QString());

  QStringList drives() const;
  // The mount point shown.
  QString drive() const { return currentData().toString(); }
  // What picking a drive does: shows it and, when linked, moves the list to it.
  void setDrive(const QString &mountPoint);

  DirectoryListBox *dirList() const { return dirList_; }
  void setDirList(DirectoryListBox *list);

protected:
  // The table is read again each time the box opens: media come and go.
  void showPopup() override;

private:
  void readDrives();
  void showDriveOf(const QString &path);

  QString mountsFile_;
  QString home_;
  QPointer<DirectoryListBox> dirList_;
  QMetaObject::Connection listChanged_;
};

} // namespace forms
