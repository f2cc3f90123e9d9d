#include "platform/jpeg/jpeg_image.h"

#include "platform/jpeg/picture_file.h"
#include "platform/jpeg/picture_limits.h"
#include "platform/rtl/errors.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

namespace jpeg {
namespace {

// libjpeg reports errors by calling error_exit, which must not return. It jumps back into the
// guarded step that called libjpeg; those steps hold only plain data, so no destructor is
// skipped, and the error is raised as an exception once the step has returned.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int code;
};

[[noreturn]] void onErrorExit(j_common_ptr cinfo) {
  auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
  err->code = cinfo->err->msg_code;
  std::longjmp(err->jump, 1);
}

// Warnings that leave the pixels sound: an unknown header revision or colour transform code.
bool harmlessWarning(int code) {
  return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM;
}

// Warnings (level -1) are corrupt or missing data that libjpeg would paper over, the end of
// the file included: they end decoding like errors. Trace messages are ignored.
void onEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0 || harmlessWarning(cinfo->err->msg_code)) return;
  onErrorExit(cinfo);
}

// One decompression: the libjpeg object and its error manager, destroyed together.
struct Decompressor {
  Decompressor() {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onErrorExit;
    err.pub.emit_message = onEmitMessage;
    err.code = 0;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); } // safe after an error, or if never made
  Decompressor(const Decompressor &) = delete;
  Decompressor &operator=(const Decompressor &) = delete;

  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
};

// Guarded steps: 0 on success, else libjpeg's message code.
int readHeader(Decompressor &d, const QByteArray &data) {
  if (setjmp(d.err.jump)) return d.err.code;
  jpeg_create_decompress(&d.cinfo);
  jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&d.cinfo, TRUE);
  return 0;
}

int startDecompress(Decompressor &d) {
  if (setjmp(d.err.jump)) return d.err.code;
  jpeg_start_decompress(&d.cinfo);
  return 0;
}

int readRows(Decompressor &d, unsigned char *bits, qsizetype stride) {
  if (setjmp(d.err.jump)) return d.err.code;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = bits + stride * qsizetype(d.cinfo.output_scanline);
    if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return JWRN_JPEG_EOF; // no more data
  }
  jpeg_finish_decompress(&d.cinfo);
  return 0;
}

[[noreturn]] void raiseJpegError(int code) {
  throw rtl::Exception("JPEG error #" + std::to_string(code));
}

void readHeaderOrRaise(Decompressor &d, const QByteArray &data) {
  if (const int code = readHeader(d, data)) raiseJpegError(code);
  checkPictureSize(d.cinfo.image_width, d.cinfo.image_height);
}

} // namespace

void TJPEGImage::LoadFromFile(const QString &fileName) {
  QByteArray data = readPictureFile(fileName);
  Decompressor d;
  readHeaderOrRaise(d, data);
  width_ = int(d.cinfo.image_width);
  height_ = int(d.cinfo.image_height);
  data_ = std::move(data);
}

QImage TJPEGImage::toBitmap() const {
  if (Empty()) return QImage();
  Decompressor d;
  readHeaderOrRaise(d, data_);
  // Full size, colour, best quality. libjpeg writes the bytes of Qt's 0xffRRGGBB pixels.
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = 1;
  d.cinfo.dct_method = JDCT_ISLOW;
  d.cinfo.do_fancy_upsampling = TRUE;
  d.cinfo.quantize_colors = FALSE;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  d.cinfo.out_color_space = JCS_EXT_BGRA;
#else
  d.cinfo.out_color_space = JCS_EXT_ARGB;
#endif
  QImage bitmap(int(d.cinfo.image_width), int(d.cinfo.image_height), QImage::Format_RGB32);
  if (bitmap.isNull()) throw rtl::Exception("Out of memory");
  if (const int code = startDecompress(d)) raiseJpegError(code);
  if (d.cinfo.output_width != JDIMENSION(bitmap.width()) ||
      d.cinfo.output_height != JDIMENSION(bitmap.height()) || d.cinfo.output_components != 4)
    throw rtl::Exception("JPEG output does not match its bitmap");
  if (const int code = readRows(d, bitmap.bits(), bitmap.bytesPerLine())) raiseJpegError(code);
  return bitmap;
}

} // namespace jpeg
