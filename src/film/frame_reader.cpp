// Reads one frame of an AVI film into a picture; nothing stays open between calls.
#include "app/tform1.h"

#include "platform/avifile/avifile.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"

namespace {

// Decodes frame `frameNumber` (from 1) into target; leaves target as it was when the number
// is outside the film or the decoder gives no frame.
bool ImageDecode(TForm1 &form, avifile::PGETFRAME frames, const avifile::AVISTREAMINFOA &info,
                 qint32 frameNumber, QImage &target) {
  if (frameNumber < 1 || static_cast<quint32>(frameNumber) > info.dwLength) return false;
  const void *packed = avifile::AVIStreamGetFrame(frames, frameNumber - 1);
  if (!packed) return false;
  const auto *header = static_cast<const gdi::BITMAPINFOHEADER *>(packed);
  const uint8_t *bits = gdi::dibBits(header);
  gdi::HDC dc = gdi::GetDC(&form);
  gdi::HBITMAP bitmap =
      gdi::CreateDIBitmap(dc, header, gdi::CBM_INIT, bits, packed, gdi::DIB_RGB_COLORS);
  gdi::ReleaseDC(&form, dc);
  if (!bitmap || bitmap->isNull()) return false;
  target = *bitmap;
  return true;
}

} // namespace

qint32 TForm1::ImageRecup(const QString &fileName, qint32 frameNumber, QImage &target,
                          bool *decoded) {
  if (decoded) *decoded = false;
  if (fileName.isEmpty()) return 0;
  avifile::AVIFileInit();
  avifile::PAVIFILE file = nullptr;
  const QByteArray name = fileName.toLocal8Bit();
  if (avifile::AVIFileOpenA(&file, name.constData(), 0, nullptr) != 0) {
    forms::errorNotice(dialogs_, QStringLiteral("Erreur d'ouverture fichier ..."));
    avifile::AVIFileExit();
    return 0;
  }
  avifile::PAVISTREAM stream = nullptr;
  if (avifile::AVIFileGetStream(file, &stream, 0, 0) != 0) {
    forms::errorNotice(dialogs_, QStringLiteral("Erreur de recuperation du Stream ..."));
    avifile::AVIFileRelease(file);
    avifile::AVIFileExit();
    return 0;
  }
  avifile::AVISTREAMINFOA info{};
  if (avifile::AVIStreamInfo(stream, &info, sizeof info) != 0) {
    forms::errorNotice(dialogs_,
                       QStringLiteral("Erreur de lecture des Informations du Stream ..."));
    avifile::AVIStreamRelease(stream);
    avifile::AVIFileRelease(file);
    avifile::AVIFileExit();
    return 0;
  }
  avifile::PGETFRAME frames = avifile::AVIStreamGetFrameOpen(stream, nullptr);
  if (!frames) {
    avifile::AVIStreamRelease(stream);
    avifile::AVIFileRelease(file);
    avifile::AVIFileExit();
    return 0;
  }
  const bool ok = ImageDecode(*this, frames, info, frameNumber, target);
  if (decoded) *decoded = ok;
  avifile::AVIStreamGetFrameClose(frames);
  avifile::AVIStreamRelease(stream);
  avifile::AVIFileRelease(file);
  avifile::AVIFileExit();
  return static_cast<qint32>(info.dwLength);
}
