#pragma once
// A JPEG picture decoded by libjpeg: always at full size, in colour, 24 bits per pixel, with
// the best quality (slow integer DCT, fancy upsampling).
#include <QByteArray>
#include <QImage>
#include <QString>

namespace jpeg {

class TJPEGImage {
public:
  // Reads the file and its JPEG header. Raises the file-opening error, "JPEG error #<code>"
  // (libjpeg's message code) for a header libjpeg refuses, or "Picture too large (...)"; on
  // error the object keeps what it held.
  void LoadFromFile(const QString &fileName);

  bool Empty() const { return data_.isEmpty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Decodes the whole picture into a bitmap (QImage::Format_RGB32) of Width x Height; a null
  // image when empty. Damaged or truncated data raise "JPEG error #<code>": no partial picture.
  QImage toBitmap() const;

private:
  QByteArray data_;
  int width_ = 0;
  int height_ = 0;
};

} // namespace jpeg
