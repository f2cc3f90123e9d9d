/*
 * Drives the component through its setters and compares the exact messages it sends with expected
 * lists. An activation creates the window, connects the driver and sets the parameters; then it
 * either registers the callbacks and starts the preview or, in overlay mode, turns the overlay on
 * and removes the callbacks. Failures are staged through the fake's results, which last, or its
 * queued answers, which are used up one by one. Tests usually clear the log after their
 * preparation, so that only the step in question is compared.
 */
#include "camera_fixture.h"
#include "support/error_text.h"

#include <QMetaProperty>
#include <QTest>

using Log = std::vector<std::string>;

namespace {

// The five read and write pairs set, in order, the abort settings, the frame time, the yield flag,
// the limit flag and the time limit; fake.written follows the same order. Tests also use positions
// in this list, such as 3 for the first write and 5 for the scale, so an added line shifts them.
const Log activation = {
    "create QMRVideo 50000000 0,0 260x180 id=0",
    "CONNECT 0",
    "GET_SETUP 96",
    "SET_SETUP 96",
    "description 0 80 100",
    "SCALE 1",
    "GET_SETUP 96",
    "SET_SETUP 96",
    "GET_SETUP 96",
    "SET_SETUP 96",
    "GET_SETUP 96",
    "SET_SETUP 96",
    "GET_SETUP 96",
    "SET_SETUP 96",
};
// 15 frames a second give 1000 / 15 = 66 whole milliseconds.
const Log preview = {"PREVIEWRATE 66", "PREVIEW 1"};

TEST_F(CameraTest, NewComponentHasItsDefaultsAndHasSentNothing) {
  EXPECT_EQ(camera->Width(), 260);
  EXPECT_EQ(camera->Height(), 180);
  EXPECT_EQ(camera->Parent(), &form);
  EXPECT_FALSE(camera->Actif());
  EXPECT_FALSE(camera->Overlay());
  EXPECT_EQ(camera->FramesPreview(), 15);
  EXPECT_EQ(camera->FramesCaptura(), 15);
  EXPECT_TRUE(camera->HiloAparte());
  EXPECT_TRUE(camera->StrechView());
  EXPECT_FALSE(camera->TiempoActivado());
  EXPECT_EQ(camera->Secondes(), 0);
  EXPECT_EQ(camera->lmageDevice(), 0);
  EXPECT_EQ(camera->FichierVideo(), "Video.avi");
  EXPECT_EQ(camera->FichierImage(), "Imagen.bmp");
  EXPECT_EQ(camera->DriverName(), "No hay driver");
  EXPECT_EQ(camera->Align(), forms::TCustomPanel::alNone);
  EXPECT_EQ(VentanaCaptura, nullptr);
  // The constructor alone sets this global; VentanaCaptura waits for the activation.
  EXPECT_EQ(CamaraActual, camera.get());
  EXPECT_TRUE(fake.log.empty());
}

// Window descriptions find properties by name, so even an odd spelling such as lmageDevice has to
// stay as it is. indexOfProperty gives -1 for an unknown name.
TEST_F(CameraTest, PublishedNamesAreTheOnesWindowDescriptionsUse) {
  const QMetaObject *meta = camera->metaObject();
  for (const char *name :
       {"Actif",         "FichierVideo", "FichierImage", "Overlay",        "FramesPreview",
        "FramesCaptura", "HiloAparte",   "StrechView",   "TiempoActivado", "Secondes",
        "lmageDevice",   "Align",        "Visible",      "Enabled",        "OnFrame",
        "OnVideoStream", "OnWaveStream", "OnError",      "OnStatus",       "OnControl",
        "OnYield",       "Onclick",      "OnDblClick",   "OnMouseDown",    "OnMouseMove",
        "OnMouseUp",     "OnResize"})
    EXPECT_GE(meta->indexOfProperty(name), 0) << name;
  // Written by name, through the setters.
  EXPECT_TRUE(camera->setProperty("lmageDevice", 4));
  // For an undeclared name setProperty would add a dynamic property and return false, so the
  // result shows that the property is declared.
  EXPECT_TRUE(camera->setProperty("StrechView", false));
  EXPECT_EQ(camera->lmageDevice(), 4);
  EXPECT_FALSE(camera->property("StrechView").toBool());
  EXPECT_TRUE(fake.log.empty());
}

TEST_F(CameraTest, SettingsWrittenWhileInactiveSendNothingAndReachTheNextActivation) {
  camera->SetOverlay(true);
  camera->SetStrechView(false);
  camera->SetFramesCaptura(10);
  camera->SetHiloAparte(false);
  camera->SetTiempoActivado(true);
  camera->SetSecondes(30);
  camera->SetActif(false);
  EXPECT_EQ(camera->Secondes(), 30);
  EXPECT_TRUE(camera->Overlay());
  EXPECT_FALSE(camera->Actif());
  // Only the removals of a never-activated component, reaching no window.
  for (const auto &line : fake.log)
    EXPECT_EQ(line.rfind("[0] CALLBACK_", 0), 0u) << line;
  // Drops the lines sent to no window, so that the log below starts with the creation.
  fake.clear();

  camera->SetActif(true);
  Log expected = activation;
  expected[5] = "SCALE 0";
  // Overlay mode ends the activation this way, with no registrations and no preview.
  expected.insert(expected.end(), {"OVERLAY 1"});
  expected.insert(expected.end(), removals().begin(), removals().end());
  EXPECT_EQ(fake.log, expected);
  ASSERT_EQ(fake.written.size(), 5u);
  // 1000000 / 10 frames a second = 100000 microseconds.
  EXPECT_EQ(fake.written[1].dwRequestMicroSecPerFrame, 100000u);
  EXPECT_EQ(fake.written[2].fYield, 0);
  // A true flag is written as -1, not 1, so it can be tested against zero but not compared with
  // TRUE.
  EXPECT_EQ(fake.written[3].fLimitEnabled, -1);
  EXPECT_EQ(fake.written[4].wTimeLimit, 30u);
}

TEST_F(CameraTest, ActivationSendsTheWholeSequenceWithTheProgramsValues) {
  camera->SetActif(true);
  EXPECT_EQ(fake.log, concat({activation, registrations(), preview}));
  EXPECT_TRUE(camera->Actif());
  EXPECT_EQ(VentanaCaptura, fake.window);
  EXPECT_EQ(fake.parent, avicap::windowHandle(camera.get()));
  EXPECT_EQ(camera->DriverName(), "Pilote de test");

  // Each write changes its one field on what the capture window reported.
  ASSERT_EQ(fake.written.size(), 5u);
  EXPECT_EQ(fake.written[0].vKeyAbort, avicap::VK_ESCAPE);
  EXPECT_EQ(fake.written[0].dwRequestMicroSecPerFrame, 1u);
  // 1000000 / 15 = 66666 whole microseconds, finer than the 66 milliseconds used for the preview.
  EXPECT_EQ(fake.written[1].dwRequestMicroSecPerFrame, 66666u);
  EXPECT_EQ(fake.written[1].fYield, 0);
  EXPECT_EQ(fake.written[2].fYield, -1);
  EXPECT_EQ(fake.written[3].fLimitEnabled, 0);
  // The flag is written before the limit itself, so this record still holds the fixture's 77; the
  // next one brings it to 0.
  EXPECT_EQ(fake.written[3].wTimeLimit, 77u);
  EXPECT_EQ(fake.written[4].wTimeLimit, 0u);
  const avicap::CAPTUREPARMS &p = fake.parms;
  EXPECT_EQ(p.dwRequestMicroSecPerFrame, 66666u);
  EXPECT_EQ(p.fYield, -1);
  EXPECT_EQ(p.vKeyAbort, avicap::VK_ESCAPE);
  EXPECT_EQ(p.fAbortLeftMouse, 0);
  EXPECT_EQ(p.fAbortRightMouse, 0);
  EXPECT_EQ(p.fLimitEnabled, 0);
  EXPECT_EQ(p.wTimeLimit, 0u);
  EXPECT_EQ(p.fMCIControl, 0);
  EXPECT_EQ(p.wPercentDropForError, 10u);
  EXPECT_EQ(p.dwIndexSize, 34952u);
  EXPECT_EQ(p.AVStreamMaster, avicap::AVSTREAMMASTER_NONE);
}

TEST_F(CameraTest, SettersWhileActiveUpdateTheCaptureWindow) {
  camera->SetActif(true);
  fake.clear();
  // One setting costs one read and one write of the whole record, while the scale below has a
  // message of its own.
  camera->SetSecondes(12);
  camera->SetStrechView(false);
  EXPECT_EQ(fake.log, (Log{"GET_SETUP 96", "SET_SETUP 96", "SCALE 0"}));
  EXPECT_EQ(fake.parms.wTimeLimit, 12u);

  // Parameters that cannot be read: nothing written, the value stays stored.
  fake.clear();
  // Refuses each read from here on. The record is then not filled in, and writing it back would
  // overwrite all the other parameters.
  fake.results[avicap::WM_CAP_GET_SEQUENCE_SETUP] = 0;
  camera->SetTiempoActivado(true);
  EXPECT_EQ(fake.log, (Log{"GET_SETUP 96"}));
  EXPECT_TRUE(camera->TiempoActivado());
  EXPECT_EQ(fake.parms.fLimitEnabled, 0);
}

TEST_F(CameraTest, OverlayOnAndOffWhilePreviewing) {
  camera->SetActif(true);
  fake.clear();
  camera->SetOverlay(true);
  EXPECT_EQ(fake.log, concat({{"OVERLAY 1"}, removals()}));
  fake.clear();
  // No "OVERLAY 0" is sent: registering the callbacks and starting the preview again is what
  // leaves overlay mode.
  camera->SetOverlay(false);
  EXPECT_EQ(fake.log, concat({registrations(), preview}));
}

TEST_F(CameraTest, DeactivationInPreviewAndInOverlayMode) {
  camera->SetActif(true);
  fake.clear();
  camera->SetActif(false);
  EXPECT_EQ(fake.log, concat({removals(), closing()}));
  EXPECT_FALSE(camera->Actif());
  EXPECT_EQ(VentanaCaptura, nullptr);

  camera->SetOverlay(true);
  camera->SetActif(true);
  fake.clear();
  camera->SetActif(false);
  // The callbacks already went when the overlay came on, so only the closing lines are left.
  EXPECT_EQ(fake.log, closing());
}

TEST_F(CameraTest, DestroyingAnActiveComponentClosesItsWindowAndClearsTheGlobals) {
  camera->SetActif(true);
  fake.clear();
  camera.reset();
  EXPECT_EQ(fake.log, concat({removals(), closing()}));
  EXPECT_EQ(VentanaCaptura, nullptr);
  EXPECT_EQ(CamaraActual, nullptr);

  // A component that was never active has no window to close, so destroying it has to leave the
  // log empty.
  camera = std::make_unique<TCamera>(&form);
  fake.clear();
  camera.reset();
  EXPECT_TRUE(fake.log.empty());
}

// After a refused connection the component counts as active and keeps its window, so the caller
// has to deactivate it to close the window. The log stops at the connection: no parameters are
// read and no callbacks are registered.
TEST_F(CameraTest, RefusedConnectionRaisesAndTheLaterDeactivationClosesTheWindow) {
  fake.results[avicap::WM_CAP_DRIVER_CONNECT] = 0;
  EXPECT_EQ(errorText([&] { camera->SetActif(true); }),
            "Putain ! Il est encore planté ce bordel !");
  EXPECT_EQ(fake.log, (Log{activation[0], "CONNECT 0"}));
  EXPECT_TRUE(camera->Actif());
  EXPECT_EQ(VentanaCaptura, fake.window);
  EXPECT_EQ(camera->DriverName(), "No hay driver");

  fake.clear();
  // errorText gives "no error" when the call does not throw.
  EXPECT_EQ(errorText([&] { camera->SetActif(false); }), "no error");
  EXPECT_EQ(fake.log, concat({removals(), closing()}));
  EXPECT_EQ(VentanaCaptura, nullptr);
}

// Both failures raise the same text. Unlike a refused connection, a refused first write closes the
// window at once, yet Actif stays true in both cases.
TEST_F(CameraTest, WindowThatCannotBeMadeOrRefusesTheParameters) {
  fake.window = nullptr;
  EXPECT_EQ(errorText([&] { camera->SetActif(true); }), "Ah merde ! Pas de connection !");
  EXPECT_TRUE(camera->Actif());
  EXPECT_EQ(VentanaCaptura, nullptr);
  EXPECT_EQ(fake.log, (Log{activation[0]}));
  // Sets Actif back to false, so the second case starts from an inactive component.
  camera->SetActif(false);

  fake.window = reinterpret_cast<avicap::HWND>(uintptr_t(0x7002));
  // Refuses only the first write; later ones are answered with 1 again.
  fake.queued[avicap::WM_CAP_SET_SEQUENCE_SETUP] = {0};
  fake.clear();
  EXPECT_EQ(errorText([&] { camera->SetActif(true); }), "Ah merde ! Pas de connection !");
  // Creation, connection, read and refused write, then the closing. There are no removals, since
  // the callbacks were not yet registered.
  EXPECT_EQ(fake.log, concat({{activation.begin(), activation.begin() + 4}, closing()}));
  EXPECT_TRUE(camera->Actif());
  EXPECT_EQ(VentanaCaptura, nullptr);
}

// A refused read only skips its own write, where a refused write raises. Only the first of the
// five reads fails, so the other four pairs go through.
TEST_F(CameraTest, UnreadableParametersOrDescriptionLetTheActivationGoOn) {
  fake.queued[avicap::WM_CAP_GET_SEQUENCE_SETUP] = {0};
  fake.hasDescription = false;
  camera->SetActif(true);
  Log expected = concat({activation, registrations(), preview});
  expected.erase(expected.begin() + 3); // no write of the abort settings
  EXPECT_EQ(fake.log, expected);
  EXPECT_EQ(fake.parms.vKeyAbort, avicap::VK_SPACE);
  EXPECT_EQ(camera->DriverName(), "No hay driver");
}

// Actif is still true after the failure, but setting it to true again is not ignored: the old
// window is closed first, then the whole sequence runs.
TEST_F(CameraTest, ActivatingAgainAfterAFailureStartsFromAFreshWindow) {
  fake.queued[avicap::WM_CAP_DRIVER_CONNECT] = {0};
  EXPECT_NE(errorText([&] { camera->SetActif(true); }), "no error");
  fake.clear();
  camera->SetActif(true);
  EXPECT_EQ(fake.log, concat({removals(), closing(), activation, registrations(), preview}));
}

TEST_F(CameraTest, PaintPutsTheCaptureWindowOverTheWholeComponent) {
  form.show();
  // repaint only paints a visible widget, so the test waits until the form is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  camera->Paint();
  EXPECT_TRUE(fake.log.empty());
  camera->SetActif(true);
  camera->resize(300, 200);
  fake.clear();
  camera->Paint();
  // The last field is the flags, printed in hexadecimal.
  EXPECT_EQ(fake.log, (Log{"pos 0,0 300x200 top 40"}));
  fake.clear();
  // Goes through Qt's paint event and has to end in the same single move as the direct call.
  camera->repaint();
  EXPECT_EQ(fake.log, (Log{"pos 0,0 300x200 top 40"}));
}

TEST_F(CameraTest, AlignedToTheClientAreaItFollowsItsParent) {
  form.resize(810, 528);
  // Qt holds back resize events for a hidden widget, so the form is shown for the component to
  // follow it at once.
  form.show();
  camera->SetAlign(forms::TCustomPanel::alClient);
  EXPECT_EQ(camera->geometry(), QRect(0, 0, 810, 528));
  form.resize(640, 400);
  EXPECT_EQ(camera->geometry(), QRect(0, 0, 640, 400));
}

} // namespace
