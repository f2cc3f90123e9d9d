#include "film/bitmap_file.h"

#include "platform/rtl/errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>

namespace film {

void saveBitmapFile(const QImage &picture, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const int code = errno;
    throw rtl::Exception(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(code)))
                             .toStdString());
  }
  const QImage image = picture.isNull() ? QImage(1, 1, QImage::Format_RGB32) : picture;
  if (!image.save(&file, "BMP") || !file.flush()) throw rtl::Exception("Stream write error");
  file.close();
  if (file.error() != QFileDevice::NoError) throw rtl::Exception("Stream write error");
}

QString outputBase(const QString &filmName) {
  return filmName.left(filmName.size() - 4);
}

} // namespace film
