/*
 * Shows a folder with its ancestors and sub-folders as rows and moves to the row that is opened.
 * Double click, Enter and outside callers all go through setDirectory(), which settles the target,
 * changes the process's folder, rebuilds the rows with fill() and then emits changed(). Each row
 * carries its path and level as item data: opening reads the path, and the delegate reads the
 * level to indent the row.
 */
#include "platform/forms/directory_list_box.h"

#include "platform/forms/folder_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace forms {

namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int levelRole = Qt::UserRole + 1;
constexpr int indentStep = 8;

// Rows indented by their level, all of the list's item height.
class IndentDelegate : public QStyledItemDelegate {
public:
  IndentDelegate(DirectoryListBox *list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    QStyleOptionViewItem indented = option;
    // Only the left edge moves: a row at level 3 starts 3 * 8 = 24 pixels further in and is that
    // much narrower.
    indented.rect.setLeft(option.rect.left() + indent(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + indent(index),
            list_->itemHeight()};
  }

private:
  static int indent(const QModelIndex &index) { return index.data(levelRole).toInt() * indentStep; }
  DirectoryListBox *list_;
};

QString startFolder() {
  const QString current = QDir::currentPath();
  // Falls back to the root for a path that is empty or not absolute, because setDirectory()
  // resolves relative paths against directory_.
  return current.startsWith('/') ? QDir::cleanPath(current) : QStringLiteral("/");
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget *parent)
    : QListWidget(parent), directory_(startFolder()) {
  setItemDelegate(new IndentDelegate(this));
  setUniformItemSizes(true);
  setIconSize({12, 12});
  setSelectionMode(QAbstractItemView::SingleSelection);
  // By index, not item: opening clears the items while the view still handles the click.
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex &index) { setDirectory(index.data(pathRole).toString()); });
  fill();
}

void DirectoryListBox::setItemHeight(int height) {
  itemHeight_ = height;
  // The view keeps the row positions it worked out before, so the new height shows only after a
  // fresh layout.
  doItemsLayout();
}

void DirectoryListBox::setDirectory(const QString &path) {
  if (path.isEmpty()) return;
  // From /srv/data, "../logs" becomes /srv/logs; an absolute path ignores directory_.
  QString target = QDir::cleanPath(QDir(directory_).absoluteFilePath(path));
  // Climbs one level at a time: with /srv/a/b and /srv/a gone it stops at /srv. A path to a plain
  // file ends at the folder holding it.
  while (target != "/" && !QFileInfo(target).isDir())
    target = QFileInfo(target).path();
  // Links are resolved so that another name for the same folder does not count as a move. The
  // result is empty when the path cannot be resolved, and the cleaned path is then kept.
  const QString canonical = QFileInfo(target).canonicalFilePath();
  if (!canonical.isEmpty()) target = canonical;
  // A folder that cannot be entered is shown all the same, empty; the process stays where
  // it was.
  QDir::setCurrent(target);
  const bool moved = target != directory_;
  directory_ = target;
  fill();
  // Sent last, so that a slot finds the new folder and its rows in place.
  if (moved) emit changed();
}

void DirectoryListBox::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    setDirectory(currentItem()->data(pathRole).toString());
    return;
  }
  QListWidget::keyPressEvent(event);
}

void DirectoryListBox::fill() {
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  clear();
  for (const FolderRow &row : folderRows(directory_)) {
    auto *item = new QListWidgetItem(row.kind == FolderRow::Kind::Sub ? closedIcon : openIcon,
                                     row.name, this);
    item->setData(pathRole, row.path);
    item->setData(levelRole, row.level);
    item->setToolTip(row.path);
    if (row.kind == FolderRow::Kind::Current) setCurrentItem(item);
  }
}

} // namespace forms
