/*
 * Writes test films on demand, opens them through the AVI functions and turns decoded frames into
 * pictures. A film is made once for each distinct kind and then shared by path, so tests must not
 * change it. Every path lies in one temporary folder, which is removed when the program ends.
 */
#include "films.h"

#include "platform/gdi/bitmap.h"

#include <QTemporaryDir>
#include <map>

namespace films {
namespace {

QTemporaryDir &folder() {
  static QTemporaryDir dir;
  return dir;
}

} // namespace

std::string nameOf(const FilmKind &kind) {
  return std::string(support::filmCodecName(kind.codec)) + "_" + std::to_string(kind.width) + "x" +
         std::to_string(kind.height);
}

std::string scratchPath(const std::string &name) {
  return folder().filePath(QString::fromStdString(name)).toStdString();
}

std::string film(const FilmKind &kind) {
  static std::map<std::string, std::string> written;
  // Holds every field of the kind, since films that differ only in length or gop would otherwise
  // share one file.
  const std::string key =
      nameOf(kind) + "_" + std::to_string(kind.frames) + "_" + std::to_string(kind.gop);
  auto found = written.find(key);
  if (found != written.end()) return found->second;
  const std::string path = scratchPath(key + ".avi");
  support::writeTestFilm(path, kind.codec, kind.width, kind.height, kind.frames, kind.gop);
  return written[key] = path;
}

// Stops at the first failure and leaves the later handles null, so tests check openResult, stream
// or frames before use.
OpenFilm::OpenFilm(const std::string &path, const avifile::BITMAPINFOHEADER *wanted) {
  using namespace avifile;
  openResult = AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr);
  if (openResult != AVIERR_OK) return;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) != AVIERR_OK) return;
  AVIStreamInfo(stream, &info, sizeof info);
  frames = AVIStreamGetFrameOpen(stream, wanted);
}

// Releases only what was opened, so a half-opened film is closed properly.
OpenFilm::~OpenFilm() {
  if (frames) avifile::AVIStreamGetFrameClose(frames);
  if (stream) avifile::AVIStreamRelease(stream);
  if (file) avifile::AVIFileRelease(file);
}

const avifile::BITMAPINFOHEADER *OpenFilm::frame(long position) const {
  return static_cast<const avifile::BITMAPINFOHEADER *>(
      avifile::AVIStreamGetFrame(frames, position));
}

QImage pictureOf(const avifile::BITMAPINFOHEADER *dib) {
  if (!dib) return {};
  gdi::HDC dc = gdi::GetDC(nullptr);
  gdi::HBITMAP bitmap =
      gdi::CreateDIBitmap(dc, dib, gdi::CBM_INIT, gdi::dibBits(dib), dib, gdi::DIB_RGB_COLORS);
  gdi::ReleaseDC(nullptr, dc);
  return bitmap ? *bitmap : QImage();
}

} // namespace films
