#pragma once
// The AVI file functions the frame reader calls: open a film, take one of its streams, read
// its description and get its frames as packed device-independent bitmaps.
#include "platform/gdi/dib.h"

#include <cstdint>

namespace avifile {

using gdi::BITMAPINFOHEADER;

struct AviFile;
struct AviStream;
struct GetFrame;
using PAVIFILE = AviFile *;
using PAVISTREAM = AviStream *;
using PGETFRAME = GetFrame *;

constexpr uint32_t makeFourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t streamtypeVIDEO = makeFourCC('v', 'i', 'd', 's');
constexpr uint32_t streamtypeAUDIO = makeFourCC('a', 'u', 'd', 's');
constexpr uint32_t streamtypeTEXT = makeFourCC('t', 'x', 't', 's');

constexpr unsigned OF_READ = 0;
constexpr unsigned OF_SHARE_DENY_WRITE = 0x20;

// Results: 0 is success, the others are negative.
constexpr long AVIERR_OK = 0;
constexpr long aviError(int code) {
  return long(int32_t(0x80040000u | unsigned(code)));
}
constexpr long AVIERR_UNSUPPORTED = aviError(101);
constexpr long AVIERR_BADFORMAT = aviError(102);
constexpr long AVIERR_MEMORY = aviError(103);
constexpr long AVIERR_FILEREAD = aviError(106);
constexpr long AVIERR_FILEOPEN = aviError(109);
constexpr long AVIERR_BADPARAM = aviError(110);
constexpr long AVIERR_NODATA = aviError(111);

// The largest frame side decoded, what the bitmap layer holds: the information of a video
// stream whose header claims more cannot be read, and it gives no frame decoder.
constexpr int MaxFrameSide = 8192;

struct RECT {
  int32_t left, top, right, bottom;
};

struct AVISTREAMINFOA {
  uint32_t fccType;
  uint32_t fccHandler;
  uint32_t dwFlags;
  uint32_t dwCaps;
  uint16_t wPriority;
  uint16_t wLanguage;
  uint32_t dwScale;
  uint32_t dwRate; // dwRate / dwScale: samples per second
  uint32_t dwStart;
  uint32_t dwLength; // in frames for a video stream
  uint32_t dwInitialFrames;
  uint32_t dwSuggestedBufferSize;
  uint32_t dwQuality;
  uint32_t dwSampleSize;
  RECT rcFrame;
  uint32_t dwEditCount;
  uint32_t dwFormatChangeCount;
  char szName[64];
};
static_assert(sizeof(AVISTREAMINFOA) == 140);

void AVIFileInit();
void AVIFileExit();

// Opens an AVI film for reading (`mode` OF_READ, with or without share flags).
long AVIFileOpenA(PAVIFILE *file, const char *name, unsigned mode, const void *handler);
// The stream number `index` among those of type `fccType` (0: any type).
long AVIFileGetStream(PAVIFILE file, PAVISTREAM *stream, uint32_t fccType, long index);
// Copies up to `size` bytes of the stream's description.
long AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFOA *info, long size);

// A frame decoder for a video stream; `wanted` asks for a bit depth (8, 24 or 32) and a size,
// null or zero fields for the decoder's own. Null when no picture can be decoded.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const BITMAPINFOHEADER *wanted);
// Frame `position` (0 = first) as a packed DIB, valid until the next call or the close; null
// when the position is outside the stream or the frame cannot be decoded.
const void *AVIStreamGetFrame(PGETFRAME frames, long position);
void AVIStreamGetFrameClose(PGETFRAME frames);

// Release the handle; the results are the references left (0).
long AVIStreamRelease(PAVISTREAM stream);
long AVIFileRelease(PAVIFILE file);

// A released film stays open for about a second, for a quick reopening of the same file; the
// opening of another film, or the end of the program, closes it. For checks: whether one is
// open, and closing it now.
constexpr int FilmKeptFor = 1000; // milliseconds after the release
bool keptFilmOpen();
void closeKeptFilm();

// For checks: AVIFileInit calls not yet paired with AVIFileExit, and open handles of the three
// kinds together.
int initCount();
int openHandles();

} // namespace avifile
