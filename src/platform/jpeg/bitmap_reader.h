#pragma once
// Windows bitmap files (.bmp): their header checked here, their pixels read by Qt.
#include <QByteArray>
#include <QImage>

namespace jpeg {

// The picture of a bitmap file's bytes. Raises "Bitmap image is not valid" when the header is
// not that of a bitmap Qt reads, claims more pixel data than the file holds or Qt cannot read
// it, and "Picture too large (...)" when its size is beyond the bounds.
QImage readBitmap(const QByteArray &bytes);

} // namespace jpeg
