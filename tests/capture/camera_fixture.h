/*
 * Gives each test a fresh component on a form, with the hook already in place and a recorder for
 * its messages and errors. SetUp first fills the capture parameters that the component will read
 * and then creates it. The static lists name the groups of log lines that tests join with concat
 * and compare with the whole log, so both the content and the order of each list matter.
 */
#pragma once
// A component on a window, with the fake capture window answering its messages.
#include "capture/camera.h"
#include "fake_capture.h"
#include "platform/avicap/avicap_qt.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    // What the capture window holds before the component writes: the fields it must keep.
    fake.parms.dwRequestMicroSecPerFrame = 1;
    fake.parms.wPercentDropForError = 10;
    fake.parms.fYield = 0;
    fake.parms.dwIndexSize = 34952;
    // Activation replaces this key, the mouse, limit and MCI flags and the time limit. Their
    // starting values differ from what it writes, so a missed write shows.
    fake.parms.vKeyAbort = avicap::VK_SPACE;
    fake.parms.fAbortLeftMouse = avicap::TRUE;
    fake.parms.fAbortRightMouse = avicap::TRUE;
    fake.parms.fLimitEnabled = avicap::TRUE;
    fake.parms.wTimeLimit = 77;
    fake.parms.fMCIControl = avicap::TRUE;
    fake.parms.AVStreamMaster = avicap::AVSTREAMMASTER_NONE;
    camera = std::make_unique<TCamera>(&form);
    camera->SetMessages(&shown);
  }

  // Goes before the form, which as its parent would otherwise delete it too. Does nothing if the
  // test has already reset it.
  void TearDown() override { camera.reset(); }

  static std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto &p : parts)
      out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  static const std::vector<std::string> &registrations() {
    static const std::vector<std::string> r = {
        "CALLBACK_YIELD YieldCallback",       "CALLBACK_VIDEOSTREAM VideoStreamCallback",
        "CALLBACK_FRAME FrameCallback",       "CALLBACK_ERROR ErrorCallback",
        "CALLBACK_STATUS StatusCallback",     "CALLBACK_WAVESTREAM WaveStreamCallback",
        "CALLBACK_CAPCONTROL ControlCallback"};
    return r;
  }
  // Not in the order of the registrations: the frame callback goes first here, the yield callback
  // there.
  static const std::vector<std::string> &removals() {
    static const std::vector<std::string> r = {
        "CALLBACK_FRAME none",     "CALLBACK_YIELD none",  "CALLBACK_VIDEOSTREAM none",
        "CALLBACK_ERROR none",     "CALLBACK_STATUS none", "CALLBACK_WAVESTREAM none",
        "CALLBACK_CAPCONTROL none"};
    return r;
  }
  // The status callback is removed here again, so closing from preview mode logs that line twice.
  static const std::vector<std::string> &closing() {
    static const std::vector<std::string> r = {"CALLBACK_STATUS none", "DISCONNECT", "destroy"};
    return r;
  }

  // Declared first, so the hook is installed before the component exists and outlives it.
  FakeCapture fake;
  ShownMessages shown;
  QWidget form;
  std::unique_ptr<TCamera> camera;
};
