#pragma once
// A status bar of text panels; the last panel runs to the right end of the bar.
#include <QLabel>
#include <QWidget>
#include <vector>

namespace forms {

class StatusBar : public QWidget {
  Q_OBJECT
public:
  // widths: one per panel; the last one's width is only its minimum.
  StatusBar(QWidget *parent, const std::vector<int> &widths);
  QString panelText(int i) const;
  void setPanelText(int i, const QString &text);
  int panelCount() const { return static_cast<int>(panels_.size()); }

private:
  std::vector<QLabel *> panels_;
};

} // namespace forms
