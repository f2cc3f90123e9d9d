/*
 * Reads the command out of a .desktop file in three steps that callers run in order: readExecLine
 * finds the raw value, splitExecLine undoes its escapes and quoting, and expandFieldCodes puts the
 * document in. Splitting comes before expansion, so a file name with spaces or quotes stays one
 * argument.
 */
#include "platform/desktop/desktop_entry.h"

#include <QFile>
#include <QFileInfo>

namespace desktop {

namespace {

constexpr qint64 maxEntrySize = 1 << 20;

// The escapes of a .desktop value: \s \n \t \r \\.
QString unescapeValue(const QString &value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // A backslash that ends the value has nothing to escape and is kept.
    if (c != u'\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const QChar n = value[++i];
    if (n == u's')
      out += u' ';
    else if (n == u'n')
      out += u'\n';
    else if (n == u't')
      out += u'\t';
    else if (n == u'r')
      out += u'\r';
    else if (n == u'\\')
      out += u'\\';
    else
      out += QStringLiteral("\\") + n;
  }
  return out;
}

bool isFileCode(const QString &word) {
  return word == u"%f" || word == u"%F" || word == u"%u" || word == u"%U";
}

} // namespace

std::optional<QString> readExecLine(const QString &path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > maxEntrySize) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) {
      // Any other group header switches this off again, so the Exec keys of action groups are
      // passed over.
      inEntry = line == u"[Desktop Entry]";
      continue;
    }
    if (!inEntry || !line.startsWith(u"Exec")) continue;
    const qsizetype eq = line.indexOf(u'=');
    // Compares the whole key: "Exec = app" passes, "Exec[de]=app" does not.
    if (eq < 0 || line.left(eq).trimmed() != u"Exec") continue;
    return line.mid(eq + 1).trimmed();
  }
  return std::nullopt;
}

std::optional<QStringList> splitExecLine(const QString &value) {
  // Two layers of escapes, the file's first: four backslashes inside quotes become two here and
  // one in the word.
  const QString text = unescapeValue(value);
  QStringList words;
  QString word;
  bool inWord = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"') {
      // Set at the quote itself, so that "" yields an empty word instead of none.
      inWord = true;
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        const QChar q = text[i];
        if (q == u'"') break;
        if (q == u'\\' && i + 1 < text.size()) {
          const QChar n = text[i + 1];
          if (n == u'"' || n == u'`' || n == u'$' || n == u'\\') {
            word += n;
            ++i;
            continue;
          }
        }
        word += q;
      }
    } else if (c == u' ' || c == u'\t' || c == u'\n') {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  return words;
}

QStringList expandFieldCodes(const QStringList &words, const QStringList &documentWords) {
  QStringList out;
  bool placed = false;
  for (const QString &word : words) {
    if (isFileCode(word)) {
      if (!placed) out << documentWords;
      placed = true;
    } else if (word.size() == 2 && word[0] == u'%' && word[1] != u'%') {
      // A lone code such as %i goes; "%%" is let through to become "%".
      continue;
    } else {
      out << QString(word).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
  }
  // Without a file code the document still has to reach the program, so it goes last.
  if (!placed) out << documentWords;
  return out;
}

} // namespace desktop
