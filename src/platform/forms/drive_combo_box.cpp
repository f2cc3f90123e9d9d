/*
 * Lists the user's mount points and keeps the box in step with a linked directory list. A pick
 * runs setDrive(), which moves the list; the list's changed() comes back to showDriveOf(), which
 * only sets the shown entry. The round ends there, because the box listens to activated, which Qt
 * emits for a user's choice but not for setCurrentIndex().
 */
#include "platform/forms/drive_combo_box.h"

#include "platform/forms/directory_list_box.h"
#include "platform/forms/mounted_drives.h"

#include <QDir>
#include <QFileInfo>

namespace forms {

DriveComboBox::DriveComboBox(QWidget *parent, const QString &mountsFile, const QString &home)
    : QComboBox(parent), mountsFile_(mountsFile), home_(home.isEmpty() ? QDir::homePath() : home) {
  const QString canonicalHome = QFileInfo(home_).canonicalFilePath();
  if (!canonicalHome.isEmpty()) home_ = canonicalHome;
  readDrives();
  showDriveOf(QDir::currentPath());
  connect(this, &QComboBox::activated, this,
          [this](int index) { setDrive(itemData(index).toString()); });
}

QStringList DriveComboBox::drives() const {
  QStringList list;
  for (int i = 0; i < count(); ++i)
    list.append(itemData(i).toString());
  return list;
}

void DriveComboBox::setDrive(const QString &mountPoint) {
  const int index = findData(mountPoint);
  if (index >= 0) setCurrentIndex(index);
  if (dirList_) dirList_->setDirectory(mountPoint);
}

void DriveComboBox::setDirList(DirectoryListBox *list) {
  // Without this the former list would go on changing the shown drive.
  disconnect(listChanged_);
  dirList_ = list;
  if (!list) return;
  listChanged_ = connect(list, &DirectoryListBox::changed, this,
                         [this] { showDriveOf(dirList_->Directory()); });
  showDriveOf(list->Directory());
}

void DriveComboBox::showPopup() {
  // Read before readDrives() clears the entries, so the same drive can be shown again; if it is
  // gone, the first entry is shown.
  const QString shown = drive();
  readDrives();
  const int index = findData(shown);
  setCurrentIndex(index >= 0 ? index : 0);
  QComboBox::showPopup();
}

void DriveComboBox::readDrives() {
  clear();
  for (const QString &mountPoint : userDrives(readMounts(mountsFile_), home_)) {
    addItem(mountPoint, mountPoint);
    setItemData(count() - 1, mountPoint, Qt::ToolTipRole);
  }
}

void DriveComboBox::showDriveOf(const QString &path) {
  const int index = findData(driveOf(drives(), path));
  setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace forms
