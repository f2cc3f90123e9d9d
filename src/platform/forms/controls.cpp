/*
 * Each helper builds one Qt widget as a child of the given parent and places it in the parent's
 * coordinates, so the parent deletes it and callers must not. The two font helpers only return
 * values and touch no widget.
 */
#include "platform/forms/controls.h"

#include "platform/forms/wrapped_button.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

QFont windowFont(const QString &family) {
  QFont f(family);
  f.setPixelSize(11);
  return f;
}

QFont boldFont(QFont f, int pixelSize) {
  f.setBold(true);
  // Zero or less keeps the font's own size, as QFont accepts only sizes above zero.
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  return f;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
  auto *b = new QPushButton(caption, parent);
  b->setGeometry(x, y, w, h);
  return b;
}

QPushButton *wrappedButton(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
  auto *b = new WrappedButton(caption, parent);
  b->setGeometry(x, y, w, h);
  return b;
}

QLabel *label(QWidget *parent, const QString &caption, int x, int y) {
  auto *l = new QLabel(caption, parent);
  l->move(x, y);
  // The size is taken from the caption once, so a longer text set later needs another
  // adjustSize().
  l->adjustSize();
  return l;
}

QFrame *separator(QWidget *parent, int x, int y) {
  auto *f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Raised);
  f->setGeometry(x, y, 101, 2);
  return f;
}

QLineEdit *edit(QWidget *parent, const QString &text, int x, int y, int w, int h) {
  auto *e = new QLineEdit(text, parent);
  e->setGeometry(x, y, w, h);
  return e;
}

} // namespace forms
