#pragma once
// The capture-window message layer: one operation per message the component sends, each
// sending exactly one message and handing its result back unchanged. A value argument is
// kept to its low 16 bits.
#include "platform/avicap/avicap.h"

namespace AviCaptura {

using avicap::CAPDRIVERCAPS;
using avicap::CAPTUREPARMS;
using avicap::HWND;
using avicap::LRESULT;

// The two functions taken from the video-capture library.
using avicap::capCreateCaptureWindowA;
using avicap::capGetDriverDescriptionA;

LRESULT capSetCallbackOnError(HWND window, avicap::CAPERRORCALLBACKA callback);
LRESULT capSetCallbackOnStatus(HWND window, avicap::CAPSTATUSCALLBACKA callback);
LRESULT capSetCallbackOnYield(HWND window, avicap::CAPYIELDCALLBACK callback);
LRESULT capSetCallbackOnFrame(HWND window, avicap::CAPVIDEOCALLBACK callback);
LRESULT capSetCallbackOnVideoStream(HWND window, avicap::CAPVIDEOCALLBACK callback);
LRESULT capSetCallbackOnWaveStream(HWND window, avicap::CAPWAVECALLBACK callback);
LRESULT capSetCallbackOnCapControl(HWND window, avicap::CAPCONTROLCALLBACK callback);
LRESULT capDriverConnect(HWND window, int index);
LRESULT capDriverDisconnect(HWND window);
LRESULT capDriverGetCaps(HWND window, CAPDRIVERCAPS *caps, int size);
LRESULT capFileSetCaptureFile(HWND window, const char *name);
LRESULT capFileSaveDIB(HWND window, const char *name);
LRESULT capEditCopy(HWND window);
LRESULT capDlgVideoFormat(HWND window);
LRESULT capDlgVideoSource(HWND window);
LRESULT capDlgVideoCompression(HWND window);
LRESULT capPreview(HWND window, int on);
LRESULT capPreviewRate(HWND window, int milliseconds);
LRESULT capOverlay(HWND window, int on);
LRESULT capPreviewScale(HWND window, int on);
LRESULT capGrabFrameNoStop(HWND window);
LRESULT capCaptureSequence(HWND window);
LRESULT capCaptureStop(HWND window);
LRESULT capCaptureGetSetup(HWND window, CAPTUREPARMS *parms, int size);
LRESULT capCaptureSetSetup(HWND window, CAPTUREPARMS *parms, int size);

} // namespace AviCaptura
