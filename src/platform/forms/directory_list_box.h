#pragma once
// A list of folders: the current folder with its ancestors and its sub-folders, indented,
// with folder icons. Opening a row (double-click or Enter) makes that folder the list's
// folder and the process's current folder, then changed() is emitted once.
#include <QListWidget>

namespace forms {

class DirectoryListBox : public QListWidget {
  Q_OBJECT
public:
  // Starts at the process's current folder, which it leaves as it is.
  explicit DirectoryListBox(QWidget *parent = nullptr);

  // The list's folder: absolute, no closing "/" except the root.
  QString Directory() const { return directory_; }
  // Goes to path (relative paths from the list's folder), or to its nearest existing
  // ancestor when it is gone, and makes it the process's current folder; changed() follows
  // when the folder differs from the one before. The rows are read again in every case.
  void setDirectory(const QString &path);

  int itemHeight() const { return itemHeight_; }
  void setItemHeight(int height);

signals:
  void changed();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void fill();

  QString directory_;
  int itemHeight_ = 16;
};

} // namespace forms
