/*
 * Loads a picture file through the decoder its extension selects and keeps the result as an opaque
 * 32-bit image. Bitmaps and icons are read whole by readPictureFile, decoded, then flattened by
 * toBitmap, while TJPEGImage does its own reading and decoding.
 */
#include "platform/jpeg/picture.h"

#include "platform/jpeg/bitmap_reader.h"
#include "platform/jpeg/jpeg_image.h"
#include "platform/jpeg/picture_file.h"
#include "platform/jpeg/picture_limits.h"
#include "platform/rtl/errors.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace jpeg {
namespace {

QImage readIcon(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  const QSize claimed = reader.size();
  // Checked before read() decodes the pixels; a reader that cannot tell the size skips this check.
  if (claimed.isValid()) checkPictureSize(claimed.width(), claimed.height());
  const QImage icon = reader.read();
  if (icon.isNull()) throw rtl::Exception("Icon image is not valid");
  return icon;
}

// The picture in 32 bits without alpha, what is transparent made white.
QImage toBitmap(const QImage &picture) {
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
  QImage bitmap(picture.size(), QImage::Format_RGB32);
  if (bitmap.isNull()) throw rtl::Exception("Out of memory");
  // The painter blends over what is already there, so the white must be laid down first.
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.drawImage(0, 0, picture);
  return bitmap;
}

} // namespace

QString ExtractFileExt(const QString &fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A dot followed by a slash belongs to a directory: "a.b/c" has no extension.
  if (dot < 0 || fileName.indexOf(u'/', dot) >= 0) return QString();
  return fileName.mid(dot);
}

void TPicture::LoadFromFile(const QString &fileName) {
  const QString ext = ExtractFileExt(fileName).toLower();
  QImage loaded;
  if (ext == u".jpg" || ext == u".jpeg") {
    TJPEGImage image;
    image.LoadFromFile(fileName);
    loaded = image.toBitmap();
  } else if (ext == u".bmp") {
    loaded = toBitmap(readBitmap(readPictureFile(fileName)));
  } else if (ext == u".ico") {
    loaded = toBitmap(readIcon(readPictureFile(fileName)));
  } else {
    throw rtl::Exception(QStringLiteral("Unknown picture file extension (.%1)")
                             .arg(ExtractFileExt(fileName).mid(1))
                             .toStdString());
  }
  // Assigned last, so an exception above leaves the old picture in place.
  bitmap_ = std::move(loaded);
}

} // namespace jpeg
