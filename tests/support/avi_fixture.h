#pragma once
// Test films: AVI files written with FFmpeg's libraries, each frame carrying its own number.
#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

enum class FilmCodec {
  Mjpeg, // lossy, every frame a keyframe
  Raw24, // uncompressed bgr24
  Pal8,  // uncompressed 8 bits with a colour table
  Mpeg4, // MPEG-4 part 2, long GOP, two B-frames
  Mpeg2, // MPEG-2, two B-frames, open GOPs
  H264,  // libx264, two B-frames; only where that encoder is installed
};

// Whether this build of libavcodec can write films of `codec`.
bool canWriteFilm(FilmCodec codec);

const char *filmCodecName(FilmCodec codec);

// Writes `frameCount` frames of width x height at 25 frames/s into `path`; `gop` is the
// keyframe interval of codecs that have one. Throws std::runtime_error on failure.
void writeTestFilm(const std::string &path, FilmCodec codec, int width, int height, int frameCount,
                   int gop = 120);

// The same film in another container, by FFmpeg muxer name ("mp4", "matroska", ...).
void writeFilmAs(const std::string &path, const char *muxer, FilmCodec codec, int width, int height,
                 int frameCount, int gop = 120);

// An AVI whose first stream is PCM audio, followed by an MJPEG video stream.
void writeAudioFirstFilm(const std::string &path, int width, int height, int frameCount);

// Damaging written films in place, as a broken recorder or a fuzzer would. Each throws
// std::runtime_error when the film lacks the part to change.
// Turns the film's index into filler and clears the header's flag saying it has one.
void removeIndex(const std::string &path);
// Sets the frame count of the main header and the length of the first stream's header.
void patchFrameCount(const std::string &path, uint32_t frames);
// Sets the frame size of the main header and of the first stream's format.
void patchFrameSize(const std::string &path, int32_t width, int32_t height);

// The colour table of palettized films (entries as 0xAARRGGBB).
const std::array<QRgb, 256> &filmPalette();

// Colour index of each pixel of frame `number` (1-based), top row first, `width` per row.
std::vector<uint8_t> frameIndices(int width, int height, int number);

// The picture painted on frame `number` (1-based), Format_RGB32.
QImage framePicture(int width, int height, int number);

// The frame number painted in a picture, or -1 when none can be read.
int readFrameNumber(const QImage &picture);

} // namespace support
