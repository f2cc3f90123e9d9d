/*
 * Provides the application's title and the error notice, and rewrites file filters separated by
 * bars into the form Qt's dialogs take.
 */
#include "platform/forms/dialogs.h"

#include <QCoreApplication>
#include <QStringList>

namespace forms {

QString applicationTitle() {
  return QCoreApplication::applicationName();
}

void errorNotice(Dialogs &dialogs, const QString &text) {
  dialogs.beep();
  dialogs.noticeBox(text);
}

QString qtFilter(const QString &filter) {
  const QStringList parts = filter.split('|');
  QStringList entries;
  // Parts are read in pairs, and an odd last one is dropped: "Text (*.txt)|*.txt;*.log|Rest" gives
  // only "Text (*.txt *.log)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // Qt filters by the space-separated patterns in the name's last parentheses.
    QString name = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    const qsizetype open = name.lastIndexOf('(');
    if (open < 0)
      name += " (" + patterns + ")";
    else if (name.endsWith(')'))
      name = name.left(open) + "(" + patterns + ")";
    entries << name;
  }
  // Without a bar there is no pair, and the text goes through unchanged.
  if (entries.isEmpty()) entries << filter;
  return entries.join(";;");
}

} // namespace forms
