/*
 * Checks what a camera object sends to its capture window while it grabs stills, records a film
 * and opens driver dialogs. Each test drives the camera, then compares fake.log, which holds the
 * commands in order, and shown.messages, which holds what the user was told. Tests that need a
 * window call activate() first; fake.results and fake.caps are set before the call they should
 * affect.
 */
#include "camera_fixture.h"
#include "support/error_text.h"

using Log = std::vector<std::string>;

namespace {

class RecordingTest : public CameraTest {
protected:
  // Empties the log after activation, so that a test's expected log starts with its own first
  // command.
  void activate() {
    camera->SetActif(true);
    fake.clear();
  }
};

TEST_F(RecordingTest, WithoutACaptureWindowNothingIsSentOrShown) {
  camera->CapturarImagen();
  camera->CapturarPortapapeles();
  camera->IniciarGrabacion();
  camera->DetenerGrabacion();
  camera->DialogoFormato();
  camera->DialogoFuente();
  camera->DialogoCompresion();
  // With no window to query, both getters answer true, and they do so without sending GET_CAPS.
  EXPECT_TRUE(camera->TieneDialogoFormato());
  EXPECT_TRUE(camera->TieneDialogoFuente());
  EXPECT_TRUE(fake.log.empty());
  EXPECT_TRUE(shown.messages.empty());
}

TEST_F(RecordingTest, StillsGoToTheNamedFileOrTheClipboard) {
  activate();
  const QString longest = "/tmp/" + QString(246, 'i') + ".bmp"; // 255 characters
  camera->SetFichierImage(longest);
  camera->CapturarImagen();
  camera->CapturarPortapapeles();
  EXPECT_EQ(fake.log, (Log{"GRAB_FRAME_NOSTOP", "SAVEDIB " + longest.toStdString(),
                           "GRAB_FRAME_NOSTOP", "EDIT_COPY"}));
}

TEST_F(RecordingTest, ANameTooLongForTheBufferIsRefusedWithAMessage) {
  activate();
  const QString tooLong = "/tmp/" + QString(247, 'i') + ".avi"; // 256 characters
  camera->SetFichierImage(tooLong);
  camera->CapturarImagen();
  camera->SetFichierVideo(tooLong);
  camera->IniciarGrabacion();
  // Counted in the bytes the file system gets: 2 per accented letter here.
  camera->SetFichierImage("/tmp/" + QString(125, QChar(0xE9)) + ".bmp");
  // 134 characters, but 5 + 2 * 125 + 4 = 259 bytes, so the name is refused although its character
  // count would fit.
  camera->CapturarImagen();
  EXPECT_TRUE(fake.log.empty());
  ASSERT_EQ(shown.messages.size(), 3u);
  EXPECT_TRUE(shown.messages[0].contains("255")) << shown.messages[0].toStdString();
  EXPECT_TRUE(shown.messages[1].contains(tooLong));
}

TEST_F(RecordingTest, RecordingRunsInPreviewModeIntoTheNamedFile) {
  // Overlay goes on before activate(), so whatever these two steps send is dropped and the
  // expected log holds the recording alone.
  camera->SetOverlay(true);
  activate();
  camera->SetFichierVideo("/tmp/essai.avi");
  camera->IniciarGrabacion();
  camera->DetenerGrabacion();
  EXPECT_EQ(fake.log, concat({registrations(),
                              {"PREVIEWRATE 66", "PREVIEW 1", "SET_CAPTURE_FILE /tmp/essai.avi",
                               "SEQUENCE", "STOP"}}));
  // The preview commands sent for the recording leave the overlay setting as it was.
  EXPECT_TRUE(camera->Overlay());
  EXPECT_TRUE(shown.messages.empty());
  // Overlay still set: deactivation leaves the removals to the window's end.
  fake.clear();
  camera->SetActif(false);
  EXPECT_EQ(fake.log, closing());
}

TEST_F(RecordingTest, ARefusedCaptureFileIsReportedAndNothingIsRecorded) {
  activate();
  fake.results[avicap::WM_CAP_FILE_SET_CAPTURE_FILEA] = 0;
  camera->SetFichierVideo("/nulle/part/essai.avi");
  camera->IniciarGrabacion();
  EXPECT_EQ(shown.messages,
            (std::vector<QString>{"Pilote de test: Error en capFileSetCaptureFile"}));
  // As the last entry, the refused command proves that no SEQUENCE followed it.
  EXPECT_EQ(fake.log.back(), "SET_CAPTURE_FILE /nulle/part/essai.avi");
}

TEST_F(RecordingTest, DriverDialogsAreGuardedByTheCapabilities) {
  activate();
  struct Case {
    avicap::LRESULT query;
    avicap::BOOL format, source;
    bool hasFormat, hasSource;
  };
  const Case cases[] = {
      {1, 1, 1, true, true},
      {1, 1, 0, true, false}, // a lavfi driver: no source dialog
      {1, 0, 0, false, false},
      {0, 1, 1, false, false}, // the query fails: as a driver without dialogs
  };
  for (const auto &c : cases) {
    // Query 0 with both flags at 1 must give false twice: the flags count only when the query
    // succeeds.
    fake.results[avicap::WM_CAP_DRIVER_GET_CAPS] = c.query;
    fake.caps.fHasDlgVideoFormat = c.format;
    fake.caps.fHasDlgVideoSource = c.source;
    fake.clear();
    EXPECT_EQ(camera->TieneDialogoFormato(), c.hasFormat);
    EXPECT_EQ(camera->TieneDialogoFuente(), c.hasSource);
    // One query for each getter: the answer is asked for anew, not kept from the previous row.
    EXPECT_EQ(fake.log, (Log{"GET_CAPS 44", "GET_CAPS 44"}));

    fake.clear();
    EXPECT_EQ(errorText([&] { camera->DialogoFormato(); }),
              c.hasFormat ? "no error" : "Pas bon format !");
    EXPECT_EQ(errorText([&] { camera->DialogoFuente(); }), c.hasSource ? "no error" : "Pas bon !");
    camera->DialogoCompresion();
    // The first two dialogs query the capabilities before they open; compression opens in every
    // row without a query. Row {1, 1, 0} thus gives GET_CAPS, DLG_VIDEOFORMAT, GET_CAPS,
    // DLG_VIDEOCOMPRESSION.
    Log expected = {"GET_CAPS 44"};
    if (c.hasFormat) expected.push_back("DLG_VIDEOFORMAT");
    expected.push_back("GET_CAPS 44");
    if (c.hasSource) expected.push_back("DLG_VIDEOSOURCE");
    expected.push_back("DLG_VIDEOCOMPRESSION");
    EXPECT_EQ(fake.log, expected);
  }
  EXPECT_TRUE(camera->Actif());
}

} // namespace
