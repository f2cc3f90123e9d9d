// The driver's capabilities and its three dialogs, scripted.
#include "capture_support.h"

#include <cstring>

using namespace captest;

namespace {

// Drives a capture window by messages and checks the capabilities it reports and the dialogs it
// opens. The scripted dialogs record what they were opened with and return the answer set
// beforehand; with no answer set they behave as cancelled. Tests set an answer, send the dialog
// message, then read the record.
class DriverDialogs : public CaptureTest {
protected:
  ScriptedCaptureDialogs dialogs;
};

TEST_F(DriverDialogs, CapabilitiesOfALavfiDriver) {
  connectTo({patternDriver(64, 48, 10)});
  CAPDRIVERCAPS caps;
  // The 0xAB fill marks bytes the message leaves alone, so a FALSE read back below must have been
  // written.
  std::memset(&caps, 0xAB, sizeof caps);
  ASSERT_NE(send(WM_CAP_DRIVER_GET_CAPS, sizeof caps, &caps), 0);
  EXPECT_EQ(caps.wDeviceIndex, UINT(driverIndex(patternDriver(64, 48, 10))));
  EXPECT_EQ(caps.fHasDlgVideoSource, FALSE);
  EXPECT_NE(caps.fHasDlgVideoFormat, FALSE);
  EXPECT_NE(caps.fCaptureInitialized, FALSE);
  EXPECT_EQ(caps.hVideoIn, 0u);

  // Only the bytes asked for are written.
  std::memset(&caps, 0xAB, sizeof caps);
  // Twelve bytes reach through wDeviceIndex, fHasOverlay and fHasDlgVideoSource, four bytes each;
  // fHasDlgVideoFormat starts at offset 12 and must keep its fill.
  ASSERT_NE(send(WM_CAP_DRIVER_GET_CAPS, 12, &caps), 0);
  EXPECT_EQ(caps.fHasDlgVideoSource, FALSE);
  EXPECT_EQ(uint32_t(caps.fHasDlgVideoFormat), 0xABABABABu);
  EXPECT_EQ(send(WM_CAP_DRIVER_GET_CAPS, sizeof caps, static_cast<CAPDRIVERCAPS *>(nullptr)), 0);
}

TEST_F(DriverDialogs, TheFormatChosenTakesEffectOnTheLiveVideo) {
  connectTo({patternDriver(160, 120, 30)});
  registerCallbacks();
  // A grab yields 0 until a frame has arrived, so it is retried for up to two seconds; the dialog
  // then opens on running video.
  ASSERT_TRUE(waitFor([this] { return send(WM_CAP_GRAB_FRAME_NOSTOP) != 0; }, 2000));
  // Cancelled: nothing changes.
  ASSERT_NE(send(WM_CAP_DLG_VIDEOFORMAT), 0);
  ASSERT_EQ(dialogs.shown, std::vector<std::string>{"format"});
  const std::vector<VideoFormat> offered = dialogs.formatsShown;
  // Has to be fatal, since currentShown indexes the list next.
  ASSERT_LT(dialogs.currentShown, offered.size());
  EXPECT_EQ(offered[dialogs.currentShown].width, 160);
  EXPECT_EQ(offered[dialogs.currentShown].height, 120);

  // Answers with the position of the 320x240 entry; nullopt would cancel, and the wait for larger
  // frames below would time out.
  dialogs.formatAnswer = [](const std::vector<VideoFormat> &formats) -> std::optional<size_t> {
    for (size_t i = 0; i < formats.size(); ++i)
      if (formats[i].width == 320 && formats[i].height == 240) return i;
    return std::nullopt;
  };
  ASSERT_NE(send(WM_CAP_DLG_VIDEOFORMAT), 0);
  send(WM_CAP_SET_PREVIEWRATE, 20);
  send(WM_CAP_SET_PREVIEW, 1);
  ASSERT_TRUE(waitFor(
      [] {
        std::lock_guard lock(callbackLog().mutex);
        // 320 pixels of 3 bytes by 240 rows make 230400 bytes, while a frame of the old 160x120
        // format has 57600.
        return !callbackLog().frames.empty() &&
               callbackLog().frames.back().dwBytesUsed == 320u * 3 * 240;
      },
      2000));
  ASSERT_NE(send(WM_CAP_DLG_VIDEOFORMAT), 0);
  EXPECT_EQ(dialogs.formatsShown[dialogs.currentShown].width, 320);
}

TEST_F(DriverDialogs, ALavfiDriverHasNoSourceDialog) {
  connectTo({patternDriver(64, 48, 10)});
  EXPECT_EQ(send(WM_CAP_DLG_VIDEOSOURCE), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DriverDialogs, TheCompressionDialogOffersUncompressedFirstThenMjpeg) {
  connectTo({patternDriver(64, 48, 10)});
  ASSERT_NE(send(WM_CAP_DLG_VIDEOCOMPRESSION), 0);
  ASSERT_GE(dialogs.compressorsShown.size(), 2u);
  EXPECT_EQ(dialogs.compressorsShown[0].encoder, "");
  EXPECT_FALSE(dialogs.compressorsShown[0].lossy);
  EXPECT_EQ(dialogs.compressorsShown[1].encoder, "mjpeg");
  EXPECT_TRUE(dialogs.compressorsShown[1].lossy);
  EXPECT_EQ(dialogs.compressionShown, Compression{});

  dialogs.compressionAnswer = Compression{"mjpeg", 40};
  send(WM_CAP_DLG_VIDEOCOMPRESSION);
  dialogs.compressionAnswer.reset(); // cancelled: the choice stays
  send(WM_CAP_DLG_VIDEOCOMPRESSION);
  // compressionShown holds the choice a dialog opened with: the first of these three shows the
  // default and picks mjpeg, the second is cancelled, and this one reveals what the cancelling
  // left.
  send(WM_CAP_DLG_VIDEOCOMPRESSION);
  EXPECT_EQ(dialogs.compressionShown, (Compression{"mjpeg", 40}));
}

TEST_F(DriverDialogs, NoDialogWithoutADriverOrDuringARecording) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  EXPECT_EQ(send(WM_CAP_DLG_VIDEOFORMAT), 0);
  EXPECT_EQ(send(WM_CAP_DLG_VIDEOSOURCE), 0);
  DestroyWindow(window);
  window = nullptr;

  connectTo({patternDriver(64, 48, 10)});
  CAPTUREPARMS p = parms();
  // With fYield the sequence message returns at once, so the dialogs can be asked for while the
  // recording runs.
  p.fYield = TRUE;
  setParms(p);
  const std::string film = path("f.avi");
  ASSERT_NE(send(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, film.c_str()), 0);
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  EXPECT_EQ(send(WM_CAP_DLG_VIDEOFORMAT), 0);
  EXPECT_EQ(send(WM_CAP_DLG_VIDEOCOMPRESSION), 0);
  // A nonzero answer shows the recording was still running when the dialogs were refused.
  EXPECT_NE(send(WM_CAP_STOP), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
