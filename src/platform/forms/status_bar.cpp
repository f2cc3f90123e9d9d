/*
 * Lays sunken labels in a row and reads and writes their texts by index, counted from 0 at the
 * left.
 */
#include "platform/forms/status_bar.h"

#include <QHBoxLayout>

namespace forms {

StatusBar::StatusBar(QWidget *parent, const std::vector<int> &widths) : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  for (size_t i = 0; i < widths.size(); ++i) {
    auto *label = new QLabel(this);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // Widths of 100, 60 and 50 give two fixed panels and a last one of at least 50, whose stretch
    // takes the remaining room.
    if (i + 1 < widths.size()) {
      label->setFixedWidth(widths[i]);
      layout->addWidget(label);
    } else {
      label->setMinimumWidth(widths[i]);
      layout->addWidget(label, 1);
    }
    panels_.push_back(label);
  }
}

QString StatusBar::panelText(int i) const {
  // An index out of range throws std::out_of_range; a negative one turns into a huge unsigned
  // value and throws too.
  return panels_.at(i)->text();
}

void StatusBar::setPanelText(int i, const QString &text) {
  panels_.at(i)->setText(text);
}

} // namespace forms
