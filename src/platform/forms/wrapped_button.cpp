/*
 * Draws a push button in two steps, the style's button without its caption and then the caption
 * itself, because the style would not break a long text into lines.
 */
#include "platform/forms/wrapped_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace forms {

void WrappedButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Left in place, the text would be drawn by the style as well, beneath the wrapped one.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  // The style names the area inside its frame, and the text is wrapped to that width.
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace forms
