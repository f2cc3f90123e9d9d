/*
 * Tests the folder list, the drive box and the functions that supply their rows, against a real
 * temporary tree and hand-written mounts tables. The list shows the ancestors of its folder, the
 * folder itself and then its sub-folders, and opening one also moves the process's current folder.
 * Because that folder is shared by the whole process, the fixture remembers it and restores it
 * after each test. Signal counts run on through a test, so each expected number includes the
 * earlier moves.
 */
#include "platform/forms/directory_list_box.h"
#include "platform/forms/drive_combo_box.h"
#include "platform/forms/folder_rows.h"
#include "platform/forms/mounted_drives.h"

#include "support/qt_printers.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList texts(const QListWidget &list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out.append(list.item(i)->text());
  return out;
}

// A missing row is a non-fatal failure and gives null, so callers go on with it; doubleClick
// checks for that before using the item. With equal names the first row from the top wins.
QListWidgetItem *row(const QListWidget &list, const QString &text) {
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text() == text) return list.item(i);
  ADD_FAILURE() << "no row " << text.toStdString();
  return nullptr;
}

// As the mouse does it: a press and release, then the double-click.
void doubleClick(QListWidget &list, QListWidgetItem *item) {
  ASSERT_TRUE(item);
  // Item rectangles are in viewport coordinates, which is why the mouse events go to the viewport
  // and not to the list itself.
  const QPoint at = list.visualItemRect(item).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// "/", then each part of path: the rows above a folder.
QStringList ancestorTexts(const QString &path) {
  // The path /tmp/x gives "/", "tmp", "x"; skipping empty parts keeps the leading slash from
  // adding a blank row.
  return QStringList{"/"} + path.split('/', Qt::SkipEmptyParts);
}

// A temporary tree, and the process's current folder given back after each test.
class FolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // The temporary path may run through a symbolic link, while the current folder is reported
    // resolved; without the canonical form the path comparisons could fail.
    root = QFileInfo(tmp.path()).canonicalFilePath();
    // Upper and lower case are mixed to show that sorting ignores case, and the hidden folder and
    // the plain file are there to be left out.
    for (const char *d : {"b/deep", "A", "c", ".hidden", "B2"})
      ASSERT_TRUE(QDir(root).mkpath(d));
    QFile file(root + "/file.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Runs before the members are destroyed, so the process has left the temporary tree when it is
  // removed.
  void TearDown() override { QDir::setCurrent(startFolder); }

  // Mounts table lines written as a file; returns its path.
  QString mountsFile(const QByteArray &lines) {
    const QString path = root + "/mounts";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    return path;
  }

  // Read when the fixture is constructed, before any test body can change the folder.
  const QString startFolder = QDir::currentPath();
  QTemporaryDir tmp;
  QString root;
};

TEST_F(FolderTest, RowsAreAncestorsThenSortedVisibleSubFolders) {
  const auto rows = forms::folderRows(root);
  const QStringList above = ancestorTexts(root);
  // The four are A, b, B2 and c. For a root of /tmp/x there would be 3 + 4 = 7 rows, with levels
  // 0, 1 and 2 above and level 3 for the sub-folders.
  ASSERT_EQ(rows.size(), static_cast<size_t>(above.size() + 4));
  for (int i = 0; i < above.size(); ++i) {
    EXPECT_EQ(rows[i].name, above[i]);
    EXPECT_EQ(rows[i].level, i);
    EXPECT_EQ(rows[i].kind, i + 1 < above.size() ? forms::FolderRow::Kind::Ancestor
                                                 : forms::FolderRow::Kind::Current);
  }
  EXPECT_EQ(rows[1].path, "/" + above[1]);
  EXPECT_EQ(rows[above.size() - 1].path, root);
  const QStringList subs{"A", "b", "B2", "c"};
  for (int i = 0; i < subs.size(); ++i) {
    const auto &r = rows[above.size() + i];
    EXPECT_EQ(r.name, subs[i]);
    EXPECT_EQ(r.path, root + "/" + subs[i]);
    EXPECT_EQ(r.level, above.size());
    EXPECT_EQ(r.kind, forms::FolderRow::Kind::Sub);
  }

  const auto top = forms::folderRows("/");
  ASSERT_GE(top.size(), 2u);
  EXPECT_EQ(top[0].path, "/");
  EXPECT_EQ(top[0].kind, forms::FolderRow::Kind::Current);
  // Guards against joining "/" and a name into a path with two slashes.
  EXPECT_EQ(top[1].path.count('/'), 1) << top[1].path.toStdString();
  EXPECT_EQ(top[1].level, 1);
}

TEST_F(FolderTest, ListStartsAtTheCurrentFolderAndShowsItsRows) {
  ASSERT_TRUE(QDir::setCurrent(root + "/b"));
  forms::DirectoryListBox list;
  EXPECT_EQ(list.Directory(), root + "/b");
  EXPECT_EQ(texts(list), ancestorTexts(root + "/b") + QStringList{"deep"});
  EXPECT_EQ(list.currentItem()->text(), "b");
  list.show();
  EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 16);
  EXPECT_EQ(list.itemHeight(), 16);
}

TEST_F(FolderTest, OpeningAFolderMovesTheListAndTheProcessAndNotifiesOnce) {
  forms::DirectoryListBox list;
  list.show();
  QSignalSpy changed(&list, &forms::DirectoryListBox::changed);
  list.setDirectory(root);
  EXPECT_EQ(changed.count(), 1);

  // Double-click on a sub-folder.
  doubleClick(list, row(list, "b"));
  EXPECT_EQ(list.Directory(), root + "/b");
  EXPECT_EQ(QDir::currentPath(), root + "/b");
  EXPECT_EQ(changed.count(), 2);

  // Enter on an ancestor.
  const QString parent = QFileInfo(root).fileName(); // the row of root, above b
  list.setCurrentItem(row(list, parent));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.Directory(), root);
  EXPECT_EQ(QDir::currentPath(), root);
  EXPECT_EQ(changed.count(), 3);

  // The same folder again: nothing to tell.
  doubleClick(list, row(list, parent));
  // The trailing slash is dropped before comparing, so this counts as the folder already shown.
  list.setDirectory(root + "/");
  EXPECT_EQ(list.Directory(), root);
  EXPECT_EQ(changed.count(), 3);

  // A relative path goes from the list's folder; the root keeps its "/".
  list.setDirectory("b/deep");
  EXPECT_EQ(list.Directory(), root + "/b/deep");
  list.setDirectory("/");
  EXPECT_EQ(list.Directory(), "/");
  EXPECT_EQ(QDir::currentPath(), "/");
  // Two more than before, one for b/deep and one for the root.
  EXPECT_EQ(changed.count(), 5);
}

TEST_F(FolderTest, AVanishedFolderGivesWayToItsNearestAncestor) {
  forms::DirectoryListBox list;
  list.setDirectory(root + "/b/deep");
  QSignalSpy changed(&list, &forms::DirectoryListBox::changed);
  ASSERT_TRUE(QDir(root + "/b").removeRecursively());

  // Opening the folder shown, gone meanwhile.
  list.setCurrentItem(row(list, "deep"));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.Directory(), root);
  EXPECT_EQ(QDir::currentPath(), root);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(texts(list), (ancestorTexts(root) + QStringList{"A", "B2", "c"}));

  // The nearest existing ancestor is the folder already shown, so the list stays put and no signal
  // is sent.
  list.setDirectory(root + "/gone/too");
  EXPECT_EQ(list.Directory(), root);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(FolderTest, AnUnreadableFolderShowsEmpty) {
  const QString locked = root + "/b";
  // Mode 0 does not stop a process running as root, so the checks below run without privileges.
  // The mode is put back afterwards.
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  support::withoutPrivileges(root, [&] {
    // Only the ancestor rows and the folder's own row remain: failing to read it gives no
    // sub-folders rather than an error.
    EXPECT_EQ(forms::folderRows(locked).size(), static_cast<size_t>(ancestorTexts(locked).size()));
    ASSERT_TRUE(QDir::setCurrent(root));
    forms::DirectoryListBox list;
    QSignalSpy changed(&list, &forms::DirectoryListBox::changed);
    list.setDirectory(locked);
    EXPECT_EQ(list.Directory(), locked);
    EXPECT_EQ(texts(list), ancestorTexts(locked));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(QDir::currentPath(), root); // it cannot be entered
    list.setCurrentItem(row(list, "b"));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
  });
  ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(FolderTest, DrivesAreRootHomeAndMedia) {
  // The rows are out of order on purpose, and the result is expected sorted. System mounts and
  // /mnt/data are left out, and so is the proc mount although it lies under /media, while a tmpfs
  // there is kept. The \040 is the table's octal escape for a blank.
  const QByteArray table = "overlay / overlay rw 0 0\n"
                           "proc /proc proc rw 0 0\n"
                           "sysfs /sys sysfs rw 0 0\n"
                           "tmpfs /dev/shm tmpfs rw 0 0\n"
                           "devpts /dev/pts devpts rw 0 0\n"
                           "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                           "/dev/sdb1 /home ext4 rw 0 0\n"
                           "/dev/sde1 /mnt/data ext4 rw 0 0\n"
                           "/dev/sdd1 /run/media/eve/DISK ext4 rw 0 0\n"
                           "/dev/sdc1 /media/eve/USB\\040KEY vfat rw 0 0\n"
                           "tmpfs /run/media/eve/RAM tmpfs rw 0 0\n"
                           "proc /media/eve/proc proc rw 0 0\n";
  forms::DriveComboBox box(nullptr, mountsFile(table), "/home/eve");
  EXPECT_EQ(box.drives(), (QStringList{"/", "/home", "/media/eve/USB KEY", "/run/media/eve/DISK",
                                       "/run/media/eve/RAM"}));

  // The home folder's own file system: the innermost mount holding it, if a real one.
  const std::pair<const char *, QStringList> homes[] = {
      {"/root", {"/"}},
      {"/home/eve/work/x", {"/", "/home/eve/work"}},
      {"/tmp/eve", {"/"}},
  };
  // Only "/" holds /root. For /home/eve/work/x the innermost mount is /home/eve/work, so /home is
  // not listed. /tmp/eve lies on a tmpfs, which does not count as a home file system, so the root
  // stands alone.
  const auto mounts = forms::readMounts(mountsFile("/dev/sda1 / ext4 rw 0 0\n"
                                                   "/dev/sdb1 /home ext4 rw 0 0\n"
                                                   "/dev/sdf1 /home/eve/work xfs rw 0 0\n"
                                                   "tmpfs /tmp tmpfs rw 0 0\n"));
  for (const auto &[home, expected] : homes)
    EXPECT_EQ(forms::userDrives(mounts, home), expected) << home;

  // The system's own table, whose size reads as 0.
  const auto own = forms::readMounts("/proc/self/mounts");
  EXPECT_TRUE(
      std::any_of(own.begin(), own.end(), [](const auto &m) { return m.mountPoint == "/"; }));

  // No table, or no file: the root alone.
  for (const QString &bad : {root + "/missing", root})
    EXPECT_EQ(forms::DriveComboBox(nullptr, bad, "/home/eve").drives(), QStringList{"/"});
}

TEST_F(FolderTest, PickingADriveMovesTheLinkedList) {
  const QString home = root + "/A";
  // The table escapes blanks in names.
  const QByteArray point = QFile::encodeName(home).replace(" ", "\\040");
  forms::DriveComboBox box(nullptr, mountsFile("/dev/sdb1 " + point + " ext4 rw 0 0\n"), home);
  ASSERT_EQ(box.drives(), (QStringList{"/", home}));
  forms::DirectoryListBox list;
  box.setDirList(&list);
  // The folder c is beside A, not inside it, so the innermost drive holding it is "/".
  list.setDirectory(root + "/c");
  EXPECT_EQ(box.drive(), "/");

  QSignalSpy changed(&list, &forms::DirectoryListBox::changed);
  // Qt emits activated only for a user's choice, not for an index set in code, so the test emits
  // it itself. Index 1 is the home drive.
  emit box.activated(1);
  EXPECT_EQ(list.Directory(), home);
  EXPECT_EQ(QDir::currentPath(), home);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(box.drive(), home);

  // Leaving the drive in the list shows the drive of the new folder.
  list.setDirectory(root);
  EXPECT_EQ(box.drive(), "/");
  emit box.activated(0);
  EXPECT_EQ(list.Directory(), "/");
  // One for picking home, one for setDirectory and one for picking the root.
  EXPECT_EQ(changed.count(), 3);
}

} // namespace
