#pragma once
// Reading a picture file whole.
#include <QByteArray>
#include <QString>

namespace jpeg {

// The bytes of the regular file fileName. Raises `Cannot open file "<name>". <reason>` when it
// cannot be opened, is not a regular file (FIFOs and devices are never read, so nothing
// blocks) or is larger than kMaxPictureFileBytes, and "Stream read error" when reading fails.
QByteArray readPictureFile(const QString &fileName);

} // namespace jpeg
