/*
 * Implements the AVI file calls on top of Demuxer and FrameDecoder. A caller opens a file, picks a
 * stream from it, then asks for its description or opens a frame reader on it. The handles share
 * the demuxer by shared_ptr, so a stream stays usable after its file handle is released, and the
 * order of releases does not matter. Opening first asks the warm store for something kept from an
 * earlier release, and destroying a file or frame handle gives its film or decoder to that store.
 */
#include "platform/avifile/avifile.h"

#include "platform/avifile/demuxer.h"
#include "platform/avifile/frame_decoder.h"
#include "platform/avifile/warm_film.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>

namespace avifile {

namespace {
int initialisations = 0;
int handles = 0;

// Counts itself among the open handles while it lives.
struct Counted {
  Counted() { ++handles; }
  // A copy would not pass through the counting constructor, yet its destructor would still count
  // down.
  Counted(const Counted &) = delete;
  Counted &operator=(const Counted &) = delete;
  ~Counted() { --handles; }
};
} // namespace

// Released handles leave their film and decoder open for a moment (warm_film.h).
struct AviFile : Counted {
  ~AviFile() {
    // Only this handle's reference moves to the store; streams still open keep their own.
    if (demuxer) warm::keepFile(std::move(demuxer));
  }
  std::shared_ptr<Demuxer> demuxer;
};

struct AviStream : Counted {
  std::shared_ptr<Demuxer> demuxer;
  // Position among all the container's streams, not among those of one type.
  int index = 0;
};

struct GetFrame : Counted {
  ~GetFrame() {
    if (decoder) warm::keepDecoder(std::move(decoder));
  }
  std::unique_ptr<FrameDecoder> decoder;
};

namespace {

// Other kinds give 0, the value that as a filter in AVIFileGetStream means any type.
uint32_t typeOf(const AVStream *stream) {
  switch (stream->codecpar->codec_type) {
  case AVMEDIA_TYPE_VIDEO:
    return streamtypeVIDEO;
  case AVMEDIA_TYPE_AUDIO:
    return streamtypeAUDIO;
  case AVMEDIA_TYPE_SUBTITLE:
    return streamtypeTEXT;
  default:
    return 0;
  }
}

} // namespace

void AVIFileInit() {
  // The level is process-wide and is set when the count leaves zero, so nested calls do not touch
  // it again.
  if (initialisations++ == 0) av_log_set_level(AV_LOG_QUIET);
}

void AVIFileExit() {
  if (initialisations > 0) --initialisations;
}

int initCount() {
  return initialisations;
}
int openHandles() {
  return handles;
}

bool keptFilmOpen() {
  return warm::holding();
}
void closeKeptFilm() {
  warm::release();
}

long AVIFileOpenA(PAVIFILE *file, const char *name, unsigned mode, const void *) {
  if (!file) return AVIERR_BADPARAM;
  *file = nullptr;
  // The low two bits hold the access mode, the share flags lie above them: 0x20 & 3 is 0 and
  // passes as reading.
  if (!name || (mode & 3) != OF_READ) return AVIERR_BADPARAM;
  long error = AVIERR_OK;
  std::shared_ptr<Demuxer> demuxer = warm::takeFile(name);
  if (!demuxer) {
    demuxer = Demuxer::open(name, &error);
    if (!demuxer) return error;
    warm::opened(demuxer);
  }
  auto *opened = new AviFile;
  opened->demuxer = std::move(demuxer);
  *file = opened;
  return AVIERR_OK;
}

long AVIFileGetStream(PAVIFILE file, PAVISTREAM *stream, uint32_t fccType, long index) {
  if (!stream) return AVIERR_BADPARAM;
  *stream = nullptr;
  if (!file || index < 0) return AVIERR_BADPARAM;
  AVFormatContext *context = file->demuxer->context();
  long seen = 0;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    if (fccType != 0 && typeOf(context->streams[i]) != fccType) continue;
    // Counts only streams that passed the type filter. With video, audio, audio and a request for
    // audio number 1, i = 1 raises seen to 1 and i = 2 matches, so the handle stores 2.
    if (seen++ != index) continue;
    auto *found = new AviStream;
    found->demuxer = file->demuxer;
    found->index = int(i);
    *stream = found;
    return AVIERR_OK;
  }
  return AVIERR_NODATA;
}

long AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFOA *info, long size) {
  if (!stream || !info || size < 0) return AVIERR_BADPARAM;
  const AVStream *st = stream->demuxer->stream(stream->index);
  const AVCodecParameters *parameters = st->codecpar;
  // A frame size no film has is a damaged header.
  if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !frameSizeAllowed(parameters))
    return AVIERR_BADFORMAT;
  AVISTREAMINFOA filled{};
  filled.fccType = typeOf(st);
  filled.fccHandler = parameters->codec_tag;
  // At least 1 in both, so that a caller dividing rate by scale never divides by zero. A time base
  // of 1/25 gives scale 1 and rate 25.
  filled.dwScale = uint32_t(std::max(1, st->time_base.num));
  filled.dwRate = uint32_t(std::max(1, st->time_base.den));
  filled.dwStart =
      st->start_time != AV_NOPTS_VALUE && st->start_time > 0 ? uint32_t(st->start_time) : 0;
  filled.dwLength = uint32_t(stream->demuxer->length(stream->index));
  filled.dwQuality = 0xFFFFFFFFu;
  if (parameters->codec_type == AVMEDIA_TYPE_AUDIO)
    filled.dwSampleSize = uint32_t(std::max(0, parameters->block_align));
  if (parameters->codec_type == AVMEDIA_TYPE_VIDEO)
    filled.rcFrame = RECT{0, 0, parameters->width, parameters->height};
  // The structure was zeroed and the last byte is left alone, so a title cut at 63 characters
  // still ends in a null.
  if (const AVDictionaryEntry *title = av_dict_get(st->metadata, "title", nullptr, 0))
    std::strncpy(filled.szName, title->value, sizeof filled.szName - 1);
  // A smaller `size` gets the leading fields only; a larger one leaves the caller's bytes past the
  // structure untouched.
  std::memcpy(info, &filled, std::min<size_t>(size_t(size), sizeof filled));
  return AVIERR_OK;
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const BITMAPINFOHEADER *wanted) {
  if (!stream) return nullptr;
  // A kept decoder is taken before a new one is built, which saves opening the codec again.
  std::unique_ptr<FrameDecoder> decoder = warm::takeDecoder(stream->demuxer, stream->index, wanted);
  if (!decoder) decoder = FrameDecoder::open(stream->demuxer, stream->index, wanted);
  if (!decoder) return nullptr;
  auto *frames = new GetFrame;
  frames->decoder = std::move(decoder);
  return frames;
}

const void *AVIStreamGetFrame(PGETFRAME frames, long position) {
  if (!frames) return nullptr;
  return frames->decoder->frame(position);
}

void AVIStreamGetFrameClose(PGETFRAME frames) {
  delete frames;
}

long AVIStreamRelease(PAVISTREAM stream) {
  delete stream;
  return 0;
}

long AVIFileRelease(PAVIFILE file) {
  delete file;
  return 0;
}

} // namespace avifile
