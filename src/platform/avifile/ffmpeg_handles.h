/*
 * Deleters and unique_ptr aliases that free FFmpeg objects by the matching library call, and a
 * helper for error texts. Many of those calls take the address of a pointer in order to null it;
 * here they null the deleter's own parameter, which is harmless as the owner is letting go anyway.
 */
#pragma once
// Owning pointers for FFmpeg objects, for the film reader and the capture layer.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace avifile::ff {

struct InputCloser {
  void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct OutputFreer {
  void operator()(AVFormatContext *c) const {
    // Freeing a context does not close its file, so that comes first, except for formats that do
    // their own I/O.
    if (c && c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};
struct CodecFreer {
  void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct ScalerFreer {
  void operator()(SwsContext *s) const { sws_freeContext(s); }
};
struct DictionaryFreer {
  void operator()(AVDictionary *d) const { av_dict_free(&d); }
};
struct BufferFreer {
  // For memory from the av_malloc family, which must not go to delete or free.
  void operator()(uint8_t *b) const { av_free(b); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFreer>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using BufferPtr = std::unique_ptr<uint8_t, BufferFreer>;

// FFmpeg's text for an error code.
inline std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // The result can be ignored: an unknown code still gets a generic text.
  av_strerror(code, text, sizeof text);
  return text;
}

} // namespace avifile::ff
