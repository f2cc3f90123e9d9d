#pragma once
// A toggle button that belongs to a group: pressing one releases the others of its group
// (with the same parent and group index) without running their click handlers; with
// all-up allowed, a click on a pressed button releases it.
#include <QToolButton>

namespace forms {

class SpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit SpeedButton(QWidget *parent, int groupIndex = 0, bool allowAllUp = true);

  bool down() const { return isChecked(); }
  void setDown(bool down);
  int groupIndex() const { return groupIndex_; }
  QString caption() const { return text(); }
  void setCaption(const QString &caption) { setText(caption); }

protected:
  void nextCheckState() override;

private:
  void releaseOthers();
  int groupIndex_;
  bool allowAllUp_;
};

} // namespace forms
