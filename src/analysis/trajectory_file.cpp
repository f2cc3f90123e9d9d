/*
 * Converts the point list and its calibration to and from a text of three header lines and one
 * tab-separated line per point. Loading has two steps: parsing fills a separate TrajectoryData,
 * and applyTrajectory then copies it into the state. A parse that throws therefore leaves the
 * state as it was.
 */
#include "analysis/trajectory_file.h"

#include "platform/rtl/convert.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text_file.h"

#include <QList>
#include <algorithm>

namespace analysis {
namespace {

constexpr int kHeaderLines = 3;
// 3 + 201 = 204 lines.
constexpr int kFileLines = kHeaderLines + kPointSlots;
// Far above any line the format holds: a longer one is not a trajectory file.
constexpr qsizetype kMaxLineBytes = 4096;
constexpr qsizetype kMaxYChars = 10;

// An empty field counts as 0, which as an X marks the end of the list.
float coordinate(const QString &text) {
  return text.isEmpty() ? 0.0f : rtl::ToSingle(rtl::StrToFloat(text));
}

} // namespace

QByteArray formatTrajectory(const AnalysisState &s, const QString &tautxt,
                            const QString &longetalontxt) {
  const QByteArray crlf("\r\n");
  QByteArray out;
  out += tautxt.toLatin1() + crlf;
  out += longetalontxt.toLatin1() + crlf;
  out += rtl::ScientificForm(s.distetal).toLatin1() + crlf;
  // The mask has no decimals, so coordinates are written as whole numbers.
  const QString mask = QStringLiteral("###");
  // All 201 slots are written, unused ones too, so that loading such a file replaces the whole
  // list.
  for (int k = 0; k < kPointSlots; ++k)
    out += rtl::FormatFloat(mask, s.ptx[k]).toLatin1() + '\t' +
           rtl::FormatFloat(mask, s.pty[k]).toLatin1() + crlf;
  return out;
}

TrajectoryData parseTrajectory(const QByteArray &bytes) {
  return parseTrajectoryLines(rtl::SplitTextLines(bytes, kFileLines, kMaxLineBytes));
}

TrajectoryData parseTrajectoryLines(const QList<QByteArray> &lines) {
  // A line past the end reads as empty text.
  auto line = [&](qsizetype i) { return i < lines.size() ? lines[i] : QByteArray(); };

  TrajectoryData data;
  data.tautxt = QString::fromLatin1(line(0));
  data.longetalontxt = QString::fromLatin1(line(1));
  // The decimal separator is fixed to "." for this value, whereas the coordinates are read without
  // naming one.
  data.distetal = rtl::ToSingle(rtl::StrToFloat(QString::fromLatin1(line(2)), QStringLiteral(".")));

  // The difference is negative for a text of fewer than three lines; the maximum turns it into no
  // points.
  const qsizetype pointLines = std::max<qsizetype>(lines.size() - kHeaderLines, 0);
  data.slotsRead = static_cast<int>(std::min<qsizetype>(pointLines, kPointSlots));
  for (int k = 0; k < data.slotsRead; ++k) {
    const QString text = QString::fromLatin1(lines[kHeaderLines + k]);
    const qsizetype tab = text.indexOf(u'\t');
    const QString x = tab < 0 ? QString() : text.left(tab);
    // Without a tab the whole line is taken as Y and X becomes 0. Only the first ten characters of
    // Y are converted.
    const QString y = (tab < 0 ? text : text.mid(tab + 1)).left(kMaxYChars);
    data.ptx[k] = coordinate(x);
    data.pty[k] = coordinate(y);
  }
  return data;
}

// A distance of 0 leaves etalcharge unchanged. Slots from slotsRead on keep their contents, so
// nbpt is counted again over the whole list. The two header texts are returned for the caller, as
// the state has no field for them.
TrajectoryBoxes applyTrajectory(AnalysisState &s, const TrajectoryData &data) {
  s.distetal = data.distetal;
  if (data.distetal != 0) s.etalcharge = true;
  std::copy(data.ptx, data.ptx + data.slotsRead, s.ptx);
  std::copy(data.pty, data.pty + data.slotsRead, s.pty);
  s.nbpt = s.listLength();
  return {data.tautxt, data.longetalontxt};
}

void saveTrajectory(const QString &path, const AnalysisState &s, const QString &tautxt,
                    const QString &longetalontxt) {
  // The text is complete in memory before the write begins, so an error while formatting leaves
  // the file untouched.
  rtl::WriteFileSafely(path, formatTrajectory(s, tautxt, longetalontxt));
}

TrajectoryData loadTrajectory(const QString &path) {
  return parseTrajectoryLines(rtl::ReadTextLines(path, kFileLines, kMaxLineBytes));
}

} // namespace analysis
