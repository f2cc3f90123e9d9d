#pragma once
// Saving a picture as a Windows bitmap file, replacing any file of that name whole: on failure
// the file of that name is left as it was.
#include <QImage>
#include <QString>

namespace film {

// Raises rtl::Exception "Cannot create file ..." with the reason when the file cannot be
// written.
void saveBitmapFile(const QImage &picture, const QString &path);

// The film's name without its last four characters.
QString outputBase(const QString &filmName);

} // namespace film
