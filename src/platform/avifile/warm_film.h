#pragma once
// The film released last, kept open for a moment: opening the same file again soon after, as
// stepping through a film does, takes its demuxer and decoders as they were left instead of
// reading the headers and decoding from a keyframe again.
#include "platform/avifile/avifile.h"
#include "platform/avifile/demuxer.h"
#include "platform/avifile/frame_decoder.h"

#include <memory>
#include <string>

namespace avifile::warm {

constexpr int KeptFor = FilmKeptFor;

// The released film's demuxer when `path` names the same file still (device, inode, size and
// modification time) and its time is not up; null otherwise. A stale film under that name is
// closed at once.
std::shared_ptr<Demuxer> takeFile(const std::string &path);

// A film just opened afresh: the film kept before, another one, is closed.
void opened(const std::shared_ptr<Demuxer> &demuxer);

// Keeps the film of a released file, or the decoder of a closed frame decoder, for a moment.
void keepFile(std::shared_ptr<Demuxer> demuxer);
void keepDecoder(std::unique_ptr<FrameDecoder> decoder);

// A decoder kept for this stream of this film, asked for the same format; null when none.
std::unique_ptr<FrameDecoder> takeDecoder(const std::shared_ptr<Demuxer> &demuxer, int streamIndex,
                                          const gdi::BITMAPINFOHEADER *wanted);

// Closes what is kept now.
void release();

// For checks: whether a film is kept.
bool holding();

} // namespace avifile::warm
