// Recording into an AVI file: the rate, the frames read back frame-exactly through the AVI
// layer, the ways a recording ends, and the capture file.
#include "capture_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace captest;

namespace {

// Records numbered video into an AVI file and reads it back to check its length, rate and frame
// order. The fixture connects, sets the parameters and names the file; a test then starts the
// sequence and ends it by message, time limit, key, callback answer, driver failure or closing the
// window. With fYield set the recording runs beside the test, so the film is read only after the
// end status, the stop message or the window's destruction. The callback log tells which stages
// were passed.
constexpr DWORD Period = 66666; // 15 frames per second, as the program asks

class Recording : public CaptureTest {
protected:
  // Connected to a numbered 15 frames/s driver, callbacks registered, threaded recording.
  void prepare(const std::string &driver = numberedDriver()) {
    connectTo({driver});
    registerCallbacks();
    // Read, changed and written back, so that fields not named here keep their defaults, the
    // Escape abort key among them.
    CAPTUREPARMS p = parms();
    p.dwRequestMicroSecPerFrame = Period;
    p.fYield = TRUE;
    // Mouse clicks must not end a recording; the tests decide how it ends.
    p.fAbortLeftMouse = p.fAbortRightMouse = FALSE;
    setParms(p);
    film = path("film.avi");
    ASSERT_NE(send(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, film.c_str()), 0);
    // Waits for the driver's first frame, so that a recording has a picture to begin with.
    ASSERT_TRUE(waitFor([this] { return send(WM_CAP_GRAB_FRAME_NOSTOP) != 0; }, 2000));
  }
  bool ended(int milliseconds = 3000) {
    // The end status is looked up in the log, so one left from an earlier recording would satisfy
    // this at once; reset the log between two recordings.
    return waitFor([] { return callbackLog().hasStatus(IDS_CAP_END); }, milliseconds);
  }
  std::string film;
};

// The numbers of a film's frames go up one by one, allowing for the frames the log says were
// repeated.
void expectFrameExact(const FilmReadBack &read) {
  ASSERT_FALSE(read.numbers.empty());
  // Repeats may make up a fifth of the film, rounded down: 30 frames allow 6, and fewer than 5
  // allow none.
  int repeats = 0;
  for (size_t i = 0; i < read.numbers.size(); ++i) {
    ASSERT_GE(read.numbers[i], 1) << "frame " << i;
    if (i == 0) continue;
    // Going backwards fails, 0 counts as a repeat and a larger step passes: the numbers 4, 4, 5, 7
    // give steps 0, 1, 2 and one repeat.
    const int step = read.numbers[i] - read.numbers[i - 1];
    EXPECT_GE(step, 0) << "frame " << i;
    if (step == 0) ++repeats;
  }
  // A loaded machine may repeat a few frames; a reader off by one would repeat or skip them all.
  EXPECT_LE(repeats, int(read.numbers.size()) / 5);
  EXPECT_TRUE(read.pastEndEmpty);
}

// The name becomes part of the test's name, an empty encoder stands for uncompressed, and the
// handler is the code expected in the finished film.
struct CodecCase {
  const char *name;
  std::string encoder;
  uint32_t handler;
};

class RecordingCodecs : public Recording, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(RecordingCodecs, RecordsAtTheRequestedRateAndReadsBackFrameExactly) {
  ScriptedCaptureDialogs dialogs;
  prepare();
  // Uncompressed is the window's own default, so only a real encoder has to be chosen through the
  // dialog.
  if (!GetParam().encoder.empty()) {
    dialogs.compressionAnswer = Compression{GetParam().encoder, 90};
    ASSERT_NE(send(WM_CAP_DLG_VIDEOCOMPRESSION), 0);
  }
  QElapsedTimer timer;
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0); // returns at once with fYield
  timer.start();
  EXPECT_LT(timer.elapsed(), 500);
  pump(2000);
  EXPECT_NE(send(WM_CAP_STOP), 0); // returns once the file is complete
  const double seconds = timer.elapsed() / 1000.0;
  EXPECT_EQ(send(WM_CAP_STOP), 0); // nothing left to stop

  const FilmReadBack read = readFilm(film);
  ASSERT_TRUE(read.opened);
  EXPECT_NEAR(read.rate, 1e6 / Period, 1e-9);
  // Two seconds at 15 frames per second give about 30 frames; the margin covers the partial
  // periods at both ends.
  EXPECT_NEAR(double(read.length), seconds * 1e6 / Period, 1.5);
  EXPECT_EQ(read.handler, GetParam().handler);
  EXPECT_EQ(read.width, 160);
  EXPECT_EQ(read.height, 120);
  expectFrameExact(read);
  // Backwards, the same frames.
  for (long position : {long(read.length) - 1, long(read.length) / 2, 0L})
    EXPECT_EQ(numberAt(film, position), read.numbers[size_t(position)]);

  CallbackLog &log = callbackLog();
  const std::vector<int> ids = log.statusIds();
  // Fatal because the front, the second and the last entry are read below.
  ASSERT_GE(ids.size(), 4u);
  EXPECT_EQ(ids.front(), IDS_CAP_STAT_CAP_INIT);
  EXPECT_EQ(ids[1], IDS_CAP_BEGIN);
  EXPECT_EQ(ids.back(), IDS_CAP_END);
  EXPECT_NE(std::find(ids.begin(), ids.end(), IDS_CAP_STAT_VIDEOONLY), ids.end());
  // Held from here on for the direct reads of the log's lists.
  std::lock_guard lock(log.mutex);
  ASSERT_FALSE(log.controls.empty());
  EXPECT_EQ(log.controls.front(), CONTROLCALLBACK_PREROLL);
  EXPECT_EQ(log.controls.back(), CONTROLCALLBACK_CAPTURING);
  // The stream callback runs once per frame in the film, so the counts must agree exactly.
  EXPECT_EQ(log.streamed.size(), read.length);
  EXPECT_GE(size_t(log.yields), read.length);
  // One yield more than frames is possible, since a yield comes before its frame and the last may
  // find the recording stopped.
  EXPECT_LE(size_t(log.yields), read.length + 1);
  for (auto &[id, text] : log.statuses) {
    if (id != IDS_CAP_STAT_VIDEOONLY) continue;
    EXPECT_EQ(text.rfind("Captured " + std::to_string(read.length) + " frames", 0), 0u) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, RecordingCodecs,
                         ::testing::Values(CodecCase{"uncompressed", "", 0},
                                           CodecCase{"mjpeg", "mjpeg", 0x47504A4D /* MJPG */}),
                         [](const ::testing::TestParamInfo<CodecCase> &codec) {
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must differ.
                           return std::string(codec.param.name);
                         });

TEST_F(Recording, TheTimeLimitEndsItAfterExactlyItsFrames) {
  prepare();
  CAPTUREPARMS p = parms();
  p.fLimitEnabled = TRUE;
  // One second at a period of 66666 microseconds holds 15.0002 periods, hence 15 frames.
  p.wTimeLimit = 1;
  setParms(p);
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  ASSERT_TRUE(ended());
  const FilmReadBack read = readFilm(film);
  EXPECT_EQ(read.length, 15u);
  expectFrameExact(read);
}

TEST_F(Recording, TheAbortKeyPressedInTheProgramEndsIt) {
  prepare();
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  pump(500);
  // Keys are sent to the parent, not the capture window: the recording has to notice them anywhere
  // in the program.
  QTest::keyClick(parent.get(), Qt::Key_Space); // not the abort key
  pump(200);
  EXPECT_FALSE(callbackLog().hasStatus(IDS_CAP_END));
  QTest::keyClick(parent.get(), Qt::Key_Escape);
  ASSERT_TRUE(ended());
  const FilmReadBack read = readFilm(film, false);
  // About 700 milliseconds passed before the abort, roughly 10 frames; the range leaves room for a
  // slow machine.
  EXPECT_GE(read.length, 8u);
  EXPECT_LE(read.length, 20u);
}

TEST_F(Recording, ACallbackAnsweringZeroEndsOrCancelsIt) {
  prepare();
  // The yield is asked before its frame is written, so a zero at the sixth leaves five frames.
  callbackLog().yieldAnswerZeroAt = 6;
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  ASSERT_TRUE(ended());
  EXPECT_EQ(readFilm(film, false).length, 5u);

  // Refused before the start: nothing is written.
  ASSERT_EQ(::unlink(film.c_str()), 0);
  // Drops the first recording's end status, which ended() would otherwise find at once.
  callbackLog().reset();
  callbackLog().controlAnswer = 0;
  // The message succeeds even though the preroll callback then cancels; the cancelling shows in
  // the end status and the absent file.
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  ASSERT_TRUE(ended());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(film)));
  EXPECT_EQ(callbackLog().controls, std::vector<int>{CONTROLCALLBACK_PREROLL});
}

TEST_F(Recording, WithoutAThreadOfItsOwnTheMessageReturnsAtTheEnd) {
  prepare();
  CAPTUREPARMS p = parms();
  p.fYield = FALSE;
  // The message blocks until the recording is over, so the test cannot send a stop; the time limit
  // has to end it.
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = 1;
  setParms(p);
  EXPECT_NE(send(WM_CAP_SEQUENCE), 0);
  // Checked without waiting, because the status must already be there when the message returns.
  EXPECT_TRUE(callbackLog().hasStatus(IDS_CAP_END));
  EXPECT_EQ(readFilm(film, false).length, 15u);
}

TEST_F(Recording, ADriverFailingMidwayLeavesAReadableFilm) {
  // At 15 frames per second, 1.2 seconds give 18 frames, some of them used up before the recording
  // starts; hence the wide range below.
  prepare(numberedDriver(15, 1.2));
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  ASSERT_TRUE(ended(4000));
  // The error report may arrive after the end status, so it gets a wait of its own.
  EXPECT_TRUE(waitFor([] { return !callbackLog().errorIds().empty(); }, 1000));
  EXPECT_EQ(callbackLog().errorIds(), std::vector<int>{IDS_CAP_DRIVER_ERROR});
  const FilmReadBack read = readFilm(film);
  ASSERT_TRUE(read.opened);
  EXPECT_GE(read.length, 5u);
  EXPECT_LE(read.length, 19u);
  expectFrameExact(read);
}

TEST_F(Recording, TheWindowGoingMidwayCompletesTheFilm) {
  prepare();
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  pump(700);
  // Deleting the parent deletes the capture window, which must finish the file before this
  // returns: the film is read next without waiting.
  parent.reset(); // the program's window closes
  window = nullptr;
  const FilmReadBack read = readFilm(film);
  ASSERT_TRUE(read.opened);
  EXPECT_GE(read.length, 5u);
  expectFrameExact(read);
}

TEST_F(Recording, ARefusedCaptureFileKeepsThePreviousOne) {
  prepare();
  const std::string missing = path("no/such/folder/x.avi");
  const std::string folderItself = folder.path().toStdString();
  for (const std::string &refused : {missing, folderItself, folderItself + "/", std::string()})
    EXPECT_EQ(send(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, refused.c_str()), 0) << refused;
  EXPECT_EQ(send(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, static_cast<const char *>(nullptr)), 0);
  // Root may write regardless of permission bits, so this case holds only for other users.
  if (geteuid() != 0) {
    const std::string locked = path("locked");
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
    EXPECT_EQ(send(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, (locked + "/x.avi").c_str()), 0);
  }
  CAPTUREPARMS p = parms();
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = 1;
  setParms(p);
  // No new name was accepted, so this records into the file prepare() set, which proves that the
  // refusals left it in place.
  ASSERT_NE(send(WM_CAP_SEQUENCE), 0);
  EXPECT_EQ(send(WM_CAP_SEQUENCE), 0); // one at a time
  ASSERT_TRUE(ended());
  EXPECT_EQ(readFilm(film, false).length, 15u);
}

TEST_F(Recording, WithoutACaptureFileNothingIsRecorded) {
  // prepare() is not used because it would set a capture file.
  connectTo({numberedDriver()});
  registerCallbacks();
  EXPECT_EQ(send(WM_CAP_SEQUENCE), 0);
  EXPECT_EQ(callbackLog().errorIds(), std::vector<int>{IDS_CAP_CANTOPEN});
}

} // namespace
