/*
 * Unpacks a zip archive into memory and picks sheet names and cell values out of its XML entries.
 * Both sheet readers start with readZip, which finds the end record, walks the central directory
 * from there and unpacks each entry into a map by name. They then stream the XML they need from
 * that map. Nothing is kept between calls, so each one reads the file afresh.
 */
#include "support/xlsx_reader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <stdexcept>
#include <zlib.h>

namespace {

// Reads a little-endian number by taking the highest byte first: the bytes 50 4b give 0x4b50. The
// bounds check turns an offset outside the data into an exception.
quint32 le(const QByteArray &data, qsizetype at, int bytes) {
  if (at < 0 || at + bytes > data.size()) throw std::runtime_error("zip: out of bounds");
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(data[at + i]);
  return v;
}

// Zip entries hold bare deflate data, and the negative window bits tell zlib to expect no header.
// The output buffer has exactly the size the directory gives, so a stream that is longer or
// shorter throws.
QByteArray inflateRaw(const QByteArray &in, quint32 size) {
  QByteArray out(static_cast<qsizetype>(size), '\0');
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::runtime_error("zip: inflate init");
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef *>(out.data());
  z.avail_out = size;
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  if (rc != Z_STREAM_END || z.total_out != size) throw std::runtime_error("zip: bad deflate");
  return out;
}

QByteArray entry(const std::map<QString, QByteArray> &zip, const QString &name) {
  const auto found = zip.find(name);
  if (found == zip.end()) throw std::runtime_error("xlsx: missing " + name.toStdString());
  return found->second;
}

} // namespace

std::map<QString, QByteArray> readZip(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("zip: cannot open");
  const QByteArray data = file.readAll();
  // An end record without a comment takes the last 22 bytes; stepping back from there passes over
  // a comment. A file under 22 bytes starts below zero and throws.
  qsizetype end = data.size() - 22;
  while (end >= 0 && le(data, end, 4) != 0x06054b50)
    --end;
  if (end < 0) throw std::runtime_error("zip: no end record");
  const quint32 count = le(data, end + 10, 2);
  qsizetype at = le(data, end + 16, 4);
  std::map<QString, QByteArray> entries;
  for (quint32 i = 0; i < count; ++i) {
    if (le(data, at, 4) != 0x02014b50) throw std::runtime_error("zip: bad directory");
    const quint32 method = le(data, at + 10, 2);
    const quint32 packed = le(data, at + 20, 4);
    const quint32 size = le(data, at + 24, 4);
    const quint32 nameLength = le(data, at + 28, 2);
    const quint32 skip = nameLength + le(data, at + 30, 2) + le(data, at + 32, 2);
    const qsizetype local = le(data, at + 42, 4);
    const QString name = QString::fromUtf8(data.mid(at + 46, nameLength));
    // The local header has its own name and extra lengths, which may differ from the directory's:
    // offset 0, a 15-byte name and no extra field put the data at 45.
    const qsizetype start = local + 30 + le(data, local + 26, 2) + le(data, local + 28, 2);
    if (start + packed > data.size()) throw std::runtime_error("zip: truncated");
    const QByteArray raw = data.mid(start, packed);
    if (method == 0)
      entries[name] = raw;
    else if (method == 8)
      entries[name] = inflateRaw(raw, size);
    else
      throw std::runtime_error("zip: unknown method");
    at += 46 + skip;
  }
  return entries;
}

QStringList sheetNames(const QString &path) {
  QXmlStreamReader xml(entry(readZip(path), QStringLiteral("xl/workbook.xml")));
  QStringList names;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
      names << xml.attributes().value(QStringLiteral("name")).toString();
  }
  return names;
}

std::map<QString, ReadCell> readFirstSheet(const QString &path) {
  const auto zip = readZip(path);
  QStringList shared;
  if (zip.count(QStringLiteral("xl/sharedStrings.xml"))) {
    QXmlStreamReader xml(entry(zip, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
        shared << xml.readElementText();
    }
  }
  std::map<QString, ReadCell> cells;
  QXmlStreamReader xml(entry(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
  // These carry the reference and type from a cell's start tag to its value element; a cell
  // without a value gets no map entry.
  QString ref, type;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"c") {
      ref = xml.attributes().value(QStringLiteral("r")).toString();
      type = xml.attributes().value(QStringLiteral("t")).toString();
    } else if (xml.name() == u"v") {
      const QString v = xml.readElementText();
      // A text cell holds an index into the shared strings; value() gives an empty string for an
      // index out of range.
      if (type == u"s")
        cells[ref] = {QStringLiteral("s"), shared.value(v.toInt())};
      else if (type == u"b")
        cells[ref] = {QStringLiteral("b"), v};
      else
        cells[ref] = {QStringLiteral("n"), v};
    }
  }
  if (xml.hasError()) throw std::runtime_error("xlsx: bad sheet xml");
  return cells;
}
