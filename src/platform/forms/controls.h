#pragma once
// Controls placed at a position and size in their container, as the windows lay them out,
// and the windows' fonts.
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms {

// The windows' font: the family at 11 pixels.
QFont windowFont(const QString &family = QStringLiteral("Liberation Sans"));
// f in bold, at pixelSize when one is given.
QFont boldFont(QFont f, int pixelSize = 0);

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h);
// A button whose caption wraps on two lines, as the narrow command columns need.
QPushButton *wrappedButton(QWidget *parent, const QString &caption, int x, int y, int w, int h);
// A label sized to its caption.
QLabel *label(QWidget *parent, const QString &caption, int x, int y);
// A raised horizontal line 101 pixels long.
QFrame *separator(QWidget *parent, int x, int y);
QLineEdit *edit(QWidget *parent, const QString &text, int x, int y, int w, int h);

} // namespace forms
