#pragma once
// Films shared by the tests of this folder, written once per run into a temporary folder, and
// small helpers around the AVI file functions.
#include "platform/avifile/avifile.h"
#include "support/avi_fixture.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace films {

struct FilmKind {
  support::FilmCodec codec;
  int width;
  int height;
  int frames;
  int gop;
};

std::string nameOf(const FilmKind &kind);

// The path of a film of this kind, written on first use.
std::string film(const FilmKind &kind);

// A path in the run's temporary folder (nothing written).
std::string scratchPath(const std::string &name);

// A file, its first video stream and a frame decoder, released in reverse order.
class OpenFilm {
public:
  explicit OpenFilm(const std::string &path, const avifile::BITMAPINFOHEADER *wanted = nullptr);
  ~OpenFilm();
  OpenFilm(const OpenFilm &) = delete;
  OpenFilm &operator=(const OpenFilm &) = delete;

  long openResult = -1;
  avifile::PAVIFILE file = nullptr;
  avifile::PAVISTREAM stream = nullptr;
  avifile::PGETFRAME frames = nullptr;
  avifile::AVISTREAMINFOA info{};

  const avifile::BITMAPINFOHEADER *frame(long position) const;
};

// Opens the AVI library for the length of each test.
class AviTest : public ::testing::Test {
protected:
  void SetUp() override { avifile::AVIFileInit(); }
  void TearDown() override { avifile::AVIFileExit(); }
};

// The picture of a packed DIB, through the screen bitmap path.
QImage pictureOf(const avifile::BITMAPINFOHEADER *dib);

} // namespace films
