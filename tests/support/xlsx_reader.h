#pragma once
// Reads back what a test needs of an .xlsx file: its zip entries, sheet names and cells.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

struct ReadCell {
  QString type;  // "n" number, "s" text, "b" Boolean
  QString value; // the number as written, the text, or "0"/"1"
};

// The entries of a zip file by name (stored or deflated); throws std::runtime_error.
std::map<QString, QByteArray> readZip(const QString &path);

// The workbook's sheet names in order.
QStringList sheetNames(const QString &path);

// The cells of the first sheet by reference ("A1", "B2", ...).
std::map<QString, ReadCell> readFirstSheet(const QString &path);
