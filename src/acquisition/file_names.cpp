/*
 * Builds names by joining text alone; neither the folder nor the characters of the name are
 * checked.
 */
#include "acquisition/file_names.h"

namespace acquisition {

QString filmPath(const QString &folderText, const QString &videoName) {
  return inFolder(folderText.trimmed(), videoName + QStringLiteral(".avi"));
}

QString stillName(const QString &imageName, bool numbered, qint32 number) {
  return numbered ? imageName + QString::number(number) + QStringLiteral(".bmp")
                  : imageName + QStringLiteral(".bmp");
}

// "/" and "a.bmp" give "/a.bmp", "/films" gives "/films/a.bmp".
QString inFolder(const QString &folder, const QString &name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace acquisition
