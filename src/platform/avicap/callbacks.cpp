/*
 * Calls the callbacks registered with a capture window. Each call loads its atomic slot once into
 * a local pointer, so a slot cleared by another thread between the test and the call cannot cause
 * a null call.
 */
#include "platform/avicap/callbacks.h"

namespace avicap {

// Slots are emptied one by one; a call that has already loaded its pointer still goes through.
void CallbackSlots::clear() {
  status = nullptr;
  error = nullptr;
  yield = nullptr;
  frame = nullptr;
  videoStream = nullptr;
  waveStream = nullptr;
  control = nullptr;
}

void CallbackSlots::sendStatus(HWND window, int id, const std::string &text) const {
  if (auto callback = status.load()) try {
      // The text belongs to the caller's string, so a callback that keeps it must copy it.
      callback(window, id, text.c_str());
    } catch (...) {
    }
}

void CallbackSlots::sendError(HWND window, int id, const std::string &text) const {
  if (auto callback = error.load()) try {
      callback(window, id, text.c_str());
    } catch (...) {
    }
}

bool CallbackSlots::askYield(HWND window) const {
  if (auto callback = yield.load()) try {
      return callback(window) != 0;
    } catch (...) {
    }
  return true;
}

bool CallbackSlots::askControl(HWND window, int state) const {
  if (auto callback = control.load()) try {
      return callback(window, state) != 0;
    } catch (...) {
    }
  return true;
}

void CallbackSlots::sendFrame(HWND window, VIDEOHDR *header) const {
  if (auto callback = frame.load()) try {
      callback(window, header);
    } catch (...) {
    }
}

void CallbackSlots::sendVideoStream(HWND window, VIDEOHDR *header) const {
  if (auto callback = videoStream.load()) try {
      callback(window, header);
    } catch (...) {
    }
}

} // namespace avicap
