/*
 * Writes a frame as an uncompressed 24-bit BMP: a 54-byte header, then the pixel rows from last to
 * first. Header fields are stored byte by byte, low byte first, so the host's byte order does not
 * matter. A short write stops the rows and makes the result false.
 */
#include "platform/avicap/bmp_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace avicap {

namespace {

void put16(uint8_t *at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void put32(uint8_t *at, uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

bool writeBmp24(const std::string &path, const Frame &frame) {
  if (path.empty() || frame.width <= 0 || frame.height <= 0) return false;
  struct stat info {};
  // A path that does not exist yet makes stat fail and passes; an existing directory or device is
  // refused before it is opened.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  // Rows are written with their padding: 2 x 2 pixels with a stride of 8 take 16 bytes, making a
  // file of 70.
  const uint32_t imageSize = uint32_t(frame.stride) * uint32_t(frame.height);
  uint8_t header[54] = {};
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, 54 + imageSize); // file size
  put32(header + 10, 54);            // offset of the pixels
  put32(header + 14, 40);            // BITMAPINFOHEADER
  put32(header + 18, uint32_t(frame.width));
  put32(header + 22, uint32_t(frame.height)); // positive: bottom row first
  put16(header + 26, 1);                      // planes
  put16(header + 28, 24);                     // bits per pixel
  put32(header + 34, imageSize);
  put32(header + 38, 2835); // 72 dpi
  put32(header + 42, 2835);

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool written = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header;
  for (int y = frame.height - 1; written && y >= 0; --y)
    written = std::fwrite(frame.bgr.data() + size_t(y) * frame.stride, 1, size_t(frame.stride),
                          file.get()) == size_t(frame.stride);
  // Closing flushes buffered data and can fail too. It comes first in the test so that it also
  // runs after a failed write.
  return std::fclose(file.release()) == 0 && written;
}

} // namespace avicap
