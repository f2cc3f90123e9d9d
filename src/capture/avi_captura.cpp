/*
 * Typed wrappers over the messages of a Video for Windows capture window. Each wrapper sends one
 * message and returns the window's answer unchanged, so the caller must check it. Small helpers
 * turn integers, pointers and callbacks into message parameters, and no state is kept here.
 */
#include "capture/avi_captura.h"

#include <cstdint>

namespace AviCaptura {

using namespace avicap;

namespace {

// Keeps the low 16 bits without extending the sign: 66 stays 66, -1 becomes 65535 and 65536
// becomes 0.
WPARAM value(int v) {
  return WPARAM(uint16_t(v));
}

template <class T> LPARAM address(T *p) {
  return reinterpret_cast<LPARAM>(p);
}

// Callback addresses go as the message's lParam, 0 for none.
template <class F> LPARAM callback(F f) {
  return f ? reinterpret_cast<LPARAM>(f) : 0;
}

// SendMessageA returns only once the window has processed the message, so the caller waits, for
// example while a dialog is open.
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(window, message, wParam, lParam);
}

} // namespace

// The window keeps the address after this returns, so the function must stay valid until it is
// replaced or cleared with a null one.
LRESULT capSetCallbackOnError(HWND window, CAPERRORCALLBACKA f) {
  return send(window, WM_CAP_SET_CALLBACK_ERRORA, 0, callback(f));
}
LRESULT capSetCallbackOnStatus(HWND window, CAPSTATUSCALLBACKA f) {
  return send(window, WM_CAP_SET_CALLBACK_STATUSA, 0, callback(f));
}
LRESULT capSetCallbackOnYield(HWND window, CAPYIELDCALLBACK f) {
  return send(window, WM_CAP_SET_CALLBACK_YIELD, 0, callback(f));
}
LRESULT capSetCallbackOnFrame(HWND window, CAPVIDEOCALLBACK f) {
  return send(window, WM_CAP_SET_CALLBACK_FRAME, 0, callback(f));
}
LRESULT capSetCallbackOnVideoStream(HWND window, CAPVIDEOCALLBACK f) {
  return send(window, WM_CAP_SET_CALLBACK_VIDEOSTREAM, 0, callback(f));
}
LRESULT capSetCallbackOnWaveStream(HWND window, CAPWAVECALLBACK f) {
  return send(window, WM_CAP_SET_CALLBACK_WAVESTREAM, 0, callback(f));
}
LRESULT capSetCallbackOnCapControl(HWND window, CAPCONTROLCALLBACK f) {
  return send(window, WM_CAP_SET_CALLBACK_CAPCONTROL, 0, callback(f));
}
LRESULT capDriverConnect(HWND window, int index) {
  return send(window, WM_CAP_DRIVER_CONNECT, value(index));
}
LRESULT capDriverDisconnect(HWND window) {
  return send(window, WM_CAP_DRIVER_DISCONNECT);
}
// size is the byte size of the structure at caps and limits how much the window copies into it.
LRESULT capDriverGetCaps(HWND window, CAPDRIVERCAPS *caps, int size) {
  return send(window, WM_CAP_DRIVER_GET_CAPS, value(size), address(caps));
}
// The name goes out as 8-bit ANSI text, so wide strings must be converted before the call.
LRESULT capFileSetCaptureFile(HWND window, const char *name) {
  return send(window, WM_CAP_FILE_SET_CAPTURE_FILEA, 0, address(name));
}
LRESULT capFileSaveDIB(HWND window, const char *name) {
  return send(window, WM_CAP_FILE_SAVEDIBA, 0, address(name));
}
LRESULT capEditCopy(HWND window) {
  return send(window, WM_CAP_EDIT_COPY);
}
LRESULT capDlgVideoFormat(HWND window) {
  return send(window, WM_CAP_DLG_VIDEOFORMAT);
}
LRESULT capDlgVideoSource(HWND window) {
  return send(window, WM_CAP_DLG_VIDEOSOURCE);
}
LRESULT capDlgVideoCompression(HWND window) {
  return send(window, WM_CAP_DLG_VIDEOCOMPRESSION);
}
// Any value whose low 16 bits are not all zero turns the preview on.
LRESULT capPreview(HWND window, int on) {
  return send(window, WM_CAP_SET_PREVIEW, value(on));
}
// Intervals above 65535 wrap: 70000 arrives as 4464.
LRESULT capPreviewRate(HWND window, int milliseconds) {
  return send(window, WM_CAP_SET_PREVIEWRATE, value(milliseconds));
}
LRESULT capOverlay(HWND window, int on) {
  return send(window, WM_CAP_SET_OVERLAY, value(on));
}
LRESULT capPreviewScale(HWND window, int on) {
  return send(window, WM_CAP_SET_SCALE, value(on));
}
LRESULT capGrabFrameNoStop(HWND window) {
  return send(window, WM_CAP_GRAB_FRAME_NOSTOP);
}
// Unless the capture parameters ask for a background thread, this returns only when the capture is
// over.
LRESULT capCaptureSequence(HWND window) {
  return send(window, WM_CAP_SEQUENCE);
}
LRESULT capCaptureStop(HWND window) {
  return send(window, WM_CAP_STOP);
}
LRESULT capCaptureGetSetup(HWND window, CAPTUREPARMS *parms, int size) {
  return send(window, WM_CAP_GET_SEQUENCE_SETUP, value(size), address(parms));
}
// Sends the whole structure, so read the current one with capCaptureGetSetup first and change only
// the fields needed.
LRESULT capCaptureSetSetup(HWND window, CAPTUREPARMS *parms, int size) {
  return send(window, WM_CAP_SET_SEQUENCE_SETUP, value(size), address(parms));
}

} // namespace AviCaptura
