// Reads one frame of an AVI film into a picture; nothing stays open between calls.
#include "film/film_controls.h"

#include "platform/avifile/avifile.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"

#include <memory>

namespace film {
namespace {

// The AVI file library in use, and the handles opened in it: each is let go in the reverse
// order of its taking, on every way out of the reader.
struct FileLibrary {
  FileLibrary() { avifile::AVIFileInit(); }
  ~FileLibrary() { avifile::AVIFileExit(); }
  FileLibrary(const FileLibrary &) = delete;
  FileLibrary &operator=(const FileLibrary &) = delete;
};
struct FileRelease {
  void operator()(avifile::AviFile *f) const { avifile::AVIFileRelease(f); }
};
struct StreamRelease {
  void operator()(avifile::AviStream *s) const { avifile::AVIStreamRelease(s); }
};
struct FramesClose {
  void operator()(avifile::GetFrame *g) const { avifile::AVIStreamGetFrameClose(g); }
};

// Decodes frame `frameNumber` (from 1) into target; leaves target as it was when the number
// is outside the film or the decoder gives no frame.
bool ImageDecode(QWidget &window, avifile::PGETFRAME frames, const avifile::AVISTREAMINFOA &info,
                 qint32 frameNumber, QImage &target) {
  if (frameNumber < 1 || static_cast<quint32>(frameNumber) > info.dwLength) return false;
  const void *packed = avifile::AVIStreamGetFrame(frames, frameNumber - 1);
  if (!packed) return false;
  const auto *header = static_cast<const gdi::BITMAPINFOHEADER *>(packed);
  const uint8_t *bits = gdi::dibBits(header);
  gdi::HDC dc = gdi::GetDC(&window);
  gdi::HBITMAP bitmap =
      gdi::CreateDIBitmap(dc, header, gdi::CBM_INIT, bits, packed, gdi::DIB_RGB_COLORS);
  gdi::ReleaseDC(&window, dc);
  if (!bitmap || bitmap->isNull()) return false;
  target = *bitmap;
  return true;
}

} // namespace

qint32 FilmControls::ImageRecup(const QString &fileName, qint32 frameNumber, QImage &target,
                                bool *decoded) {
  if (decoded) *decoded = false;
  if (fileName.isEmpty()) return 0;
  const FileLibrary library;
  avifile::PAVIFILE opened = nullptr;
  const QByteArray name = fileName.toLocal8Bit();
  if (avifile::AVIFileOpenA(&opened, name.constData(), 0, nullptr) != 0) {
    forms::errorNotice(c_.dialogs, QStringLiteral("Erreur d'ouverture fichier ..."));
    return 0;
  }
  const std::unique_ptr<avifile::AviFile, FileRelease> file(opened);
  avifile::PAVISTREAM got = nullptr;
  if (avifile::AVIFileGetStream(file.get(), &got, 0, 0) != 0) {
    forms::errorNotice(c_.dialogs, QStringLiteral("Erreur de recuperation du Stream ..."));
    return 0;
  }
  const std::unique_ptr<avifile::AviStream, StreamRelease> stream(got);
  avifile::AVISTREAMINFOA info{};
  if (avifile::AVIStreamInfo(stream.get(), &info, sizeof info) != 0) {
    forms::errorNotice(c_.dialogs,
                       QStringLiteral("Erreur de lecture des Informations du Stream ..."));
    return 0;
  }
  const std::unique_ptr<avifile::GetFrame, FramesClose> frames(
      avifile::AVIStreamGetFrameOpen(stream.get(), nullptr));
  if (!frames) return 0;
  const bool ok = ImageDecode(c_.window, frames.get(), info, frameNumber, target);
  if (decoded) *decoded = ok;
  return static_cast<qint32>(info.dwLength);
}

} // namespace film
