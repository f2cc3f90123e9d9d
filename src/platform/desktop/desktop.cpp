/*
 * Turns a MIME type into a command that opens a document in the user's default program. A query
 * program gives the .desktop id, the id is found as a file in the application folders, its Exec
 * line is split and its program located, and the document takes the place of the field codes. A
 * step that finds nothing ends the search with an empty result. The check and the opening both go
 * through documentCommand, so they ask for the same things, and outside programs are run through
 * launcher_.
 */
#include "platform/desktop/desktop.h"

#include "platform/desktop/desktop_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace desktop {

namespace {

// A .desktop id: a plain file name, no folders, no leading dot.
bool isDesktopId(const QString &id) {
  return id.endsWith(u".desktop") && !id.startsWith(u'.') && !id.contains(u'/') &&
         !id.contains(u'\\');
}

// The id alone may not tell, so the words count too: "/opt/office/program/soffice" has the base
// name soffice and matches, also when it stands behind a wrapper program.
bool isLibreOffice(const QString &desktopId, const QStringList &words) {
  if (desktopId.contains(u"libreoffice", Qt::CaseInsensitive)) return true;
  for (const QString &word : words) {
    const QString base = QFileInfo(word).fileName();
    if (base == u"soffice" || base == u"libreoffice" || base == u"localc") return true;
  }
  return false;
}

// The first word of a query's output that names a .desktop file.
QString firstDesktopId(const QByteArray &output) {
  const QString text = QString::fromUtf8(output);
  const QString line = text.section(u'\n', 0, 0).trimmed();
  // Taking the last word serves both kinds of output: a bare "calc.desktop" is its own last word,
  // and a sentence ending in ": calc.desktop" gives the same id. A sentence saying there is no
  // default fails the id test.
  const QString last = line.section(u' ', -1);
  return isDesktopId(last) ? last : QString();
}

} // namespace

Desktop::Desktop(std::shared_ptr<Launcher> launcher, QStringList programPath,
                 QStringList applicationDirs)
    : launcher_(std::move(launcher)), programPath_(std::move(programPath)),
      applicationDirs_(std::move(applicationDirs)) {
  if (applicationDirs_.isEmpty())
    applicationDirs_ = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString Desktop::findProgram(const QString &name) const {
  if (name.isEmpty() || name.contains(u'/')) return {};
  return programPath_.isEmpty() ? QStandardPaths::findExecutable(name)
                                : QStandardPaths::findExecutable(name, programPath_);
}

QString Desktop::resolve(const QString &program) const {
  if (!program.contains(u'/')) return findProgram(program);
  const QFileInfo info(program);
  // A relative path with a slash is refused, since its meaning would hang on the current folder.
  return info.isAbsolute() && info.isFile() && info.isExecutable() ? program : QString();
}

QString Desktop::defaultApplication(const QString &mimeType) const {
  // xdg-mime prints the id alone; gio prints a sentence that ends with it.
  if (const QString xdgMime = findProgram(QStringLiteral("xdg-mime")); !xdgMime.isEmpty()) {
    const auto out =
        launcher_->output(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // An installed xdg-mime has the last word: when it fails or names nothing, gio is not asked.
    return out ? firstDesktopId(*out) : QString();
  }
  if (const QString gio = findProgram(QStringLiteral("gio")); !gio.isEmpty()) {
    const auto out = launcher_->output(gio, {QStringLiteral("mime"), mimeType});
    return out ? firstDesktopId(*out) : QString();
  }
  return {};
}

QString Desktop::desktopFile(const QString &desktopId) const {
  if (!isDesktopId(desktopId)) return {};
  for (const QString &dir : applicationDirs_) {
    const QString path = QDir(dir).filePath(desktopId);
    // The first folder that has the id wins, so the order of applicationDirs_ decides which of two
    // entries counts.
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

std::optional<Command> Desktop::documentCommand(const QString &file,
                                                const QString &mimeType) const {
  const QString id = defaultApplication(mimeType);
  if (id.isEmpty()) return std::nullopt;
  const QString entry = desktopFile(id);
  if (entry.isEmpty()) return std::nullopt;
  const auto exec = readExecLine(entry);
  if (!exec) return std::nullopt;
  const auto words = splitExecLine(*exec);
  if (!words || words->isEmpty()) return std::nullopt;
  const QString program = resolve(words->first());
  if (program.isEmpty()) return std::nullopt;
  const QStringList document =
      isLibreOffice(id, *words) ? QStringList{QStringLiteral("-n"), file} : QStringList{file};
  // The program is left out of the words expanded: "soffice --calc %U" becomes the arguments
  // --calc, -n and the file.
  const QStringList arguments = expandFieldCodes(words->mid(1), document);
  return Command{program, arguments};
}

bool Desktop::hasProgramFor(const QString &mimeType) const {
  // The name "x" only fills the file's place; nothing is opened, but the query program does run on
  // each call.
  return documentCommand(QStringLiteral("x"), mimeType).has_value();
}

bool Desktop::openAsNewDocument(const QString &file, const QString &mimeType) const {
  // An absolute path holds whatever folder the program works in, and its leading slash keeps a
  // file named like an option from being read as one.
  const auto command = documentCommand(QFileInfo(file).absoluteFilePath(), mimeType);
  return command && launcher_->startDetached(command->program, command->arguments);
}

} // namespace desktop
