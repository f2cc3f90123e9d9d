#pragma once
// Picture fixtures: pictures drawn and encoded with Qt, written into a test's own folder.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pictures {

// Smooth colour ramps, red across and green down, that JPEG keeps closely.
QImage testPicture(int width, int height);

// The picture encoded by Qt's writer for format ("JPEG", "BMP", "ICO").
QByteArray encode(const QImage &picture, const char *format, bool progressive = false);

// Offset of the first JPEG marker 0xFF kind, or -1.
qsizetype findMarker(const QByteArray &jpeg, unsigned char kind);

// Largest difference of one colour channel between two pictures of the same size.
int maxChannelDifference(const QImage &a, const QImage &b);
// Mean difference of the colour channels.
double meanChannelDifference(const QImage &a, const QImage &b);

class PictureTest : public ::testing::Test {
protected:
  QString path(const QString &name) const { return dir.filePath(name); }
  // Writes bytes to the file name in the test's folder and gives its path.
  QString write(const QString &name, const QByteArray &bytes) const;

  QTemporaryDir dir;
};

} // namespace pictures
