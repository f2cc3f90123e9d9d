/*
 * Builds the compressor list by testing a fixed set of encoder names against the linked libavcodec
 * and the AVI format.
 */
#include "platform/avicap/compressors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace avicap {

std::vector<Compressor> availableCompressors() {
  // This entry needs no encoder, so the list is not empty even if the tests below reject the rest.
  std::vector<Compressor> found{{"", "Non compressé (24 bits)", false}};
  const AVOutputFormat *avi = av_guess_format("avi", nullptr, nullptr);
  // Encoders that take ordinary pictures and write a stream AVI players know.
  static const char *const names[] = {"mjpeg", "mpeg4",   "msmpeg4", "libx264",
                                      "ffv1",  "huffyuv", "ffvhuff"};
  for (const char *name : names) {
    const AVCodec *codec = avcodec_find_encoder_by_name(name);
    // Drops encoders missing from this build and those whose streams AVI cannot carry.
    if (!codec || !avi || avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1) continue;
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(codec->id);
    const bool lossy = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSY);
    std::string label = descriptor && descriptor->long_name ? descriptor->long_name : name;
    found.push_back({name, label, lossy});
  }
  return found;
}

} // namespace avicap
