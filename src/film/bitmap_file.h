#pragma once
// Saving a picture as a Windows bitmap file, replacing any file of that name.
#include <QImage>
#include <QString>

namespace film {

// Raises rtl::Exception with the file error's text when the file cannot be created or written.
void saveBitmapFile(const QImage &picture, const QString &path);

// The film's name without its last four characters.
QString outputBase(const QString &filmName);

} // namespace film
