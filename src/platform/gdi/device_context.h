#pragma once
// The device context of a window: here only a token that answers the screen's colour depth.
namespace gdi {

struct DeviceContext;
using HDC = DeviceContext *;

// A device context for `window` (any pointer, or null for the screen); give it back with
// ReleaseDC.
HDC GetDC(void *window);
// 1 when `dc` was open and is now released, 0 otherwise.
int ReleaseDC(void *window, HDC dc);
// BITSPIXEL: bits per pixel of the screen; PLANES: 1. Other indices answer 0.
int GetDeviceCaps(HDC dc, int index);

// Device contexts obtained and not yet released.
int openDeviceContexts();

} // namespace gdi
