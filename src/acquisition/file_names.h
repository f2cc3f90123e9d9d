#pragma once
// The names of the films and stills the acquisition tab hands to the capture component.
#include <QString>

namespace acquisition {

// The folder box's text trimmed, a "/" unless it ends with one, the video name and ".avi".
QString filmPath(const QString &folderText, const QString &videoName);
// The image name, the still's number when numbered, ".bmp".
QString stillName(const QString &imageName, bool numbered, qint32 number);
// folder, "/" unless it already ends with one (the root), and name.
QString inFolder(const QString &folder, const QString &name);

} // namespace acquisition
