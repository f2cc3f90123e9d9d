#pragma once
// Trajectory files (.trj): the two boxes' texts, the calibration distance and the 201 slots
// of the point list, as 204 text lines ending CR LF.
#include "analysis/state.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace analysis {

// The file's filter and default extension, for the dialogs.
constexpr const char *kTrajectoryFilter = "Fichiers TRJ (*.trj)|*.trj";
constexpr const char *kTrajectoryExtension = "trj";

// Everything a file holds, read before any of it is applied.
struct TrajectoryData {
  QString tautxt;
  QString longetalontxt;
  float distetal = 0;
  float ptx[kPointSlots] = {};
  float pty[kPointSlots] = {};
  int slotsRead = 0; // point lines read, at most 201; the slots past them are not in the file
};

// The texts for the time-step and standard-length boxes.
struct TrajectoryBoxes {
  QString tautxt;
  QString longetalontxt;
};

// The file's bytes: lines 1 and 2 the texts (Latin-1), line 3 distetal in the scientific
// form, then X TAB Y of every slot with the mask "###".
QByteArray formatTrajectory(const AnalysisState &s, const QString &tautxt,
                            const QString &longetalontxt);

// Reads a file's bytes: lines end at LF or CR LF, a byte 26 ends the text, missing lines are
// empty, lines past the 204th are ignored. Line 3 takes "." as its decimal separator, the
// coordinates the locale's; an empty coordinate is 0. Raises rtl::EConvertError or
// rtl::EOverflow, and rtl::EInOutError 106 for a line over 4 KiB.
TrajectoryData parseTrajectory(const QByteArray &bytes);

// The same from the file's first lines.
TrajectoryData parseTrajectoryLines(const QList<QByteArray> &lines);

// Applies what was read: distetal (etalcharge set when it is not 0), the slots read, and nbpt
// the length of the resulting list. Returns the boxes' texts.
TrajectoryBoxes applyTrajectory(AnalysisState &s, const TrajectoryData &data);

// Saves to path with a safe replace; rtl::EInOutError on failure, the old file kept.
void saveTrajectory(const QString &path, const AnalysisState &s, const QString &tautxt,
                    const QString &longetalontxt);

// Reads and parses the file at path, reading no more than its 204 lines; nothing is applied.
// A path that is not a regular file raises rtl::EInOutError 5.
TrajectoryData loadTrajectory(const QString &path);

} // namespace analysis
