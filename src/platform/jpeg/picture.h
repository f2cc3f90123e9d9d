#pragma once
// The picture loader: reads a picture file of a kind chosen by its extension and holds it as
// a bitmap.
#include <QImage>
#include <QString>

namespace jpeg {

// The extension of a file name: from the last "." of its last component on, dot included;
// empty when that component has none.
QString ExtractFileExt(const QString &fileName);

class TPicture {
public:
  // Loads the file by its extension, whatever the case of its letters: ".jpg" and ".jpeg" as
  // JPEG, ".bmp" as a bitmap, ".ico" as an icon. The picture is replaced only when loading
  // succeeds. Raises the file-opening error, "JPEG error #<code>", "Bitmap image is not
  // valid", "Icon image is not valid", "Picture too large (...)", or "Unknown picture file
  // extension (.<ext>)" for any other extension (metafiles included), checked before the file
  // is opened.
  void LoadFromFile(const QString &fileName);

  bool Empty() const { return bitmap_.isNull(); }
  // The picture as a bitmap (QImage::Format_RGB32), transparent parts of an icon over white;
  // null when empty.
  const QImage &Bitmap() const { return bitmap_; }

private:
  QImage bitmap_;
};

} // namespace jpeg
