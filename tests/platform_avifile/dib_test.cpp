// Screen bitmaps made from packed DIBs, the pixel-bits locator and device contexts.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace gdi;

namespace {

// A packed DIB built byte by byte: header, masks, colour table, rows.
struct PackedDib {
  std::vector<uint8_t> bytes;
  // Points into bytes, so it is valid only until the vector grows or goes away. A copied PackedDib
  // has its own header.
  BITMAPINFOHEADER *header() { return reinterpret_cast<BITMAPINFOHEADER *>(bytes.data()); }
};

// Rows are given as seen, top first, whatever the sign of height, and are turned round here for
// bottom-up files. The colour count goes into the header as given and is not checked against the
// colours, so a caller has to keep the two in step.
PackedDib makeDib(int width, int height, int bitCount, uint32_t compression,
                  const std::vector<uint32_t> &masks, const std::vector<RGBQUAD> &colours,
                  const std::vector<std::vector<uint8_t>> &rowsTopFirst, uint32_t clrUsed) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(bitCount);
  h.biCompression = compression;
  h.biClrUsed = clrUsed;
  // Rows are padded to four bytes: 3 pixels at 24 bits are 9 bytes of data in a stride of 12.
  const size_t stride = dibStride(width, bitCount);
  const int rows = height < 0 ? -height : height;
  h.biSizeImage = uint32_t(stride * rows);
  PackedDib dib;
  auto append = [&](const void *p, size_t n) {
    const auto *b = static_cast<const uint8_t *>(p);
    dib.bytes.insert(dib.bytes.end(), b, b + n);
  };
  // The order is fixed by the format: header, masks, colour table, rows. dibBits finds the rows by
  // adding up the parts before them.
  append(&h, sizeof h);
  append(masks.data(), masks.size() * 4);
  append(colours.data(), colours.size() * sizeof(RGBQUAD));
  for (int i = 0; i < rows; ++i) {
    // A positive height means bottom-up, so with 2 rows the first one written is row 1; a negative
    // height keeps the given order.
    const auto &row = rowsTopFirst[size_t(height < 0 ? i : rows - 1 - i)];
    std::vector<uint8_t> padded(stride, 0xEE); // padding bytes must be ignored
    // An empty row has no data to copy and stays filled with 0xEE.
    if (!row.empty()) std::memcpy(padded.data(), row.data(), row.size());
    append(padded.data(), stride);
  }
  return dib;
}

// Gives a null image when the bitmap is refused, which is how the tests below see a refusal.
QImage convert(PackedDib &dib) {
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(dc, dib.header(), CBM_INIT, dibBits(dib.header()), dib.header(),
                                  DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return bitmap ? *bitmap : QImage();
}

// RGBQUAD stores blue, green, red, so {255, 0, 0, 0} is blue and matches C1 below.
const std::vector<RGBQUAD> Colours = {
    {0, 0, 0, 0},    {255, 0, 0, 0},  {0, 255, 0, 0},  {0, 0, 255, 0},
    {10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {1, 2, 3, 0},
};
const QRgb C0 = qRgb(0, 0, 0), C1 = qRgb(0, 0, 255), C2 = qRgb(0, 255, 0), C3 = qRgb(255, 0, 0),
           C4 = qRgb(30, 20, 10), C5 = qRgb(60, 50, 40), C6 = qRgb(90, 80, 70), C7 = qRgb(3, 2, 1);

struct DibCase {
  const char *name;
  int width, height, bitCount;
  uint32_t compression;
  std::vector<uint32_t> masks;
  std::vector<RGBQUAD> colours;
  // 0 stands for the full table of the depth: 2, 16 or 256 entries.
  uint32_t clrUsed;
  std::vector<std::vector<uint8_t>> rows;  // top row first
  std::vector<std::vector<QRgb>> expected; // top row first
};

TEST(CreateDIBitmap, DecodesEveryDepthAndRowOrder) {
  const std::vector<RGBQUAD> two(Colours.begin(), Colours.begin() + 2);
  // Entries past the eighth are filled with a colour of their own, so a wrong index shows up as 9,
  // 9, 9.
  std::vector<RGBQUAD> sixteen(Colours);
  sixteen.resize(16, RGBQUAD{9, 9, 9, 0});
  std::vector<RGBQUAD> full(Colours);
  full.resize(256, RGBQUAD{9, 9, 9, 0});
  const QRgb nine = qRgb(9, 9, 9);
  // Bits and nibbles run from the high end: 0b10100000 is 1, 0, 1 and 0x12 is entries 1 and 2.
  // With an odd width the last low nibble is padding, as the F in 0x6F. Words are little-endian:
  // 0x00, 0x7C is 0x7C00, full red in 555, and 0xE0, 0x07 is 0x07E0, full green in 565. The 32-bit
  // masks put red in the lowest byte, so 1, 2, 3 reads as red 1, green 2, blue 3, while plain 32
  // bits reads the same bytes blue first.
  const DibCase cases[] = {
      {"1 bit, 2 colours, odd width",
       3,
       2,
       1,
       BI_RGB,
       {},
       two,
       0,
       {{0b10100000}, {0b01000000}},
       {{C1, C0, C1}, {C0, C1, C0}}},
      {"4 bits, colour table",
       3,
       2,
       4,
       BI_RGB,
       {},
       sixteen,
       0,
       {{0x12, 0x30}, {0x45, 0x6F}},
       {{C1, C2, C3}, {C4, C5, C6}}},
      {"4 bits, short colour table", 2, 1, 4, BI_RGB, {}, Colours, 8, {{0x7A}}, {{C7, C0}}},
      {"8 bits, bottom-up",
       2,
       2,
       8,
       BI_RGB,
       {},
       full,
       0,
       {{1, 2}, {3, 200}},
       {{C1, C2}, {C3, nine}}},
      {"8 bits, top-down",
       2,
       -2,
       8,
       BI_RGB,
       {},
       Colours,
       8,
       {{1, 2}, {3, 4}},
       {{C1, C2}, {C3, C4}}},
      {"16 bits 555",
       2,
       1,
       16,
       BI_RGB,
       {},
       {},
       0,
       {{0x00, 0x7C, 0x1F, 0x00}},
       {{qRgb(255, 0, 0), qRgb(0, 0, 255)}}},
      {"16 bits 565 bit fields",
       2,
       1,
       16,
       BI_BITFIELDS,
       {0xF800, 0x07E0, 0x001F},
       {},
       0,
       {{0xE0, 0x07, 0x00, 0xF8}},
       {{qRgb(0, 255, 0), qRgb(255, 0, 0)}}},
      {"24 bits, padded rows",
       3,
       2,
       24,
       BI_RGB,
       {},
       {},
       0,
       {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
       {{qRgb(3, 2, 1), qRgb(6, 5, 4), qRgb(9, 8, 7)},
        {qRgb(12, 11, 10), qRgb(15, 14, 13), qRgb(18, 17, 16)}}},
      {"24 bits, top-down",
       1,
       -2,
       24,
       BI_RGB,
       {},
       {},
       0,
       {{1, 2, 3}, {4, 5, 6}},
       {{qRgb(3, 2, 1)}, {qRgb(6, 5, 4)}}},
      {"32 bits",
       2,
       1,
       32,
       BI_RGB,
       {},
       {},
       0,
       {{1, 2, 3, 0, 4, 5, 6, 0}},
       {{qRgb(3, 2, 1), qRgb(6, 5, 4)}}},
      {"32 bits bit fields",
       1,
       1,
       32,
       BI_BITFIELDS,
       {0x000000FF, 0x0000FF00, 0x00FF0000},
       {},
       0,
       {{1, 2, 3, 0}},
       {{qRgb(1, 2, 3)}}},
  };
  for (const DibCase &c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib dib = makeDib(c.width, c.height, c.bitCount, c.compression, c.masks, c.colours,
                            c.rows, c.clrUsed);
    const QImage picture = convert(dib);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // The sizes are asserted before the loops because these use them to index the expected rows.
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height < 0 ? -c.height : c.height);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        EXPECT_EQ(picture.pixel(x, y), c.expected[size_t(y)][size_t(x)]) << x << "," << y;
  }
}

// Each case spoils one field of a DIB that is otherwise good, so only that field can cause the
// refusal.
TEST(CreateDIBitmap, RefusesWhatItCannotRead) {
  PackedDib good = makeDib(2, 1, 24, BI_RGB, {}, {}, {{1, 2, 3, 4, 5, 6}}, 0);
  struct Bad {
    const char *name;
    void (*spoil)(BITMAPINFOHEADER *);
  };
  const Bad cases[] = {
      {"zero width", [](BITMAPINFOHEADER *h) { h->biWidth = 0; }},
      {"zero height", [](BITMAPINFOHEADER *h) { h->biHeight = 0; }},
      {"short header", [](BITMAPINFOHEADER *h) { h->biSize = 12; }},
      {"2 bits", [](BITMAPINFOHEADER *h) { h->biBitCount = 2; }},
      {"compressed", [](BITMAPINFOHEADER *h) { h->biCompression = 1; }},
      {"24 bits with bit fields", [](BITMAPINFOHEADER *h) { h->biCompression = BI_BITFIELDS; }},
  };
  for (const Bad &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case; otherwise the faults would add up and later cases would prove
    // nothing.
    PackedDib dib = good;
    c.spoil(dib.header());
    // convert calls dibBits on the spoilt header before CreateDIBitmap sees it, so the locator has
    // to survive these values too.
    EXPECT_TRUE(convert(dib).isNull());
  }
  EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, CBM_INIT, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  // Everything here is good except the last argument: only colour tables that hold RGB values are
  // accepted.
  EXPECT_EQ(CreateDIBitmap(nullptr, good.header(), CBM_INIT, dibBits(good.header()), good.header(),
                           1 /* palette indices */),
            nullptr);
}

// Without CBM_INIT no pixels are passed, and only the size is taken from the header. The height of
// -3 becomes 3, and the far corner (4, 2) must be black.
TEST(CreateDIBitmap, WithoutInitGivesABlankBitmapOfTheSize) {
  PackedDib dib = makeDib(5, -3, 24, BI_RGB, {}, {}, {{}, {}, {}}, 0);
  HBITMAP bitmap = CreateDIBitmap(nullptr, dib.header(), 0, nullptr, nullptr, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->size(), QSize(5, 3));
  EXPECT_EQ(bitmap->pixel(4, 2), qRgb(0, 0, 0));
}

struct BitsCase {
  const char *name;
  uint32_t size, compression, clrUsed;
  uint16_t bitCount;
  size_t offset;
};

TEST(DibBits, FollowTheHeaderMasksAndColourTable) {
  // The offset is the header size plus 4 bytes for each colour: 8 bits with no count given is 256
  // x 4 = 1024, and a count of 20 is 80. A declared count is skipped even at 24 bits, where 16
  // colours make 64. Bit fields add three masks, 12 bytes, after a 40-byte header, but nothing
  // after the 108-byte one, which holds them inside.
  const BitsCase cases[] = {
      {"24 bits", 40, BI_RGB, 0, 24, 40},
      {"24 bits declaring colours", 40, BI_RGB, 16, 24, 40 + 64},
      {"8 bits full table", 40, BI_RGB, 0, 8, 40 + 1024},
      {"8 bits short table", 40, BI_RGB, 20, 8, 40 + 80},
      {"4 bits", 40, BI_RGB, 0, 4, 40 + 64},
      {"1 bit", 40, BI_RGB, 0, 1, 40 + 8},
      {"16 bits bit fields", 40, BI_BITFIELDS, 0, 16, 40 + 12},
      {"32 bits bit fields", 40, BI_BITFIELDS, 0, 32, 40 + 12},
      {"larger header with bit fields inside", 108, BI_BITFIELDS, 0, 32, 108},
      {"larger header, 8 bits", 124, BI_RGB, 0, 8, 124 + 1024},
  };
  for (const BitsCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Larger than the greatest offset in the table, 124 + 1024 = 1148, so each expected pointer
    // stays inside the buffer.
    std::vector<uint8_t> bytes(2048, 0);
    auto *header = reinterpret_cast<BITMAPINFOHEADER *>(bytes.data());
    header->biSize = c.size;
    header->biCompression = c.compression;
    header->biClrUsed = c.clrUsed;
    header->biBitCount = c.bitCount;
    EXPECT_EQ(dibBitsOffset(header), c.offset);
    EXPECT_EQ(dibBits(header), bytes.data() + c.offset);
  }
}

TEST(DeviceContext, IsCountedAndAnswersTheColourDepth) {
  // Only the address is used, as a window handle.
  int window = 0;
  // Counts are compared with this value, not with zero, so contexts that are already open do not
  // matter.
  const int before = openDeviceContexts();
  HDC dc = GetDC(&window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(openDeviceContexts(), before + 1);
  const int depth = GetDeviceCaps(dc, BITSPIXEL);
  EXPECT_TRUE(depth == 16 || depth == 24 || depth == 32) << depth;
  EXPECT_EQ(GetDeviceCaps(dc, 0), 0);
  // The failed release must leave the context open, or the correct release on the next line could
  // not return 1.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0); // not this window's
  EXPECT_EQ(ReleaseDC(&window, dc), 1);
  EXPECT_EQ(openDeviceContexts(), before);
  EXPECT_EQ(ReleaseDC(&window, nullptr), 0);
}

} // namespace
