#pragma once
// The seven callbacks the component registers with its capture window. Each hands its
// arguments to the matching event of CamaraActual; none lets an exception out.
#include "platform/avicap/avicap.h"

avicap::LRESULT FrameCallback(avicap::HWND window, avicap::VIDEOHDR *lpVHdr);
avicap::LRESULT VideoStreamCallback(avicap::HWND window, avicap::VIDEOHDR *lpVHdr);
avicap::LRESULT WaveStreamCallback(avicap::HWND window, avicap::WAVEHDR *lpWHdr);
avicap::LRESULT ErrorCallback(avicap::HWND window, int id, const char *lpsz);
avicap::LRESULT StatusCallback(avicap::HWND window, int id, const char *lpsz);
// TRUE always: a capture starts and goes on.
avicap::LRESULT ControlCallback(avicap::HWND window, int nState);
avicap::LRESULT YieldCallback(avicap::HWND window);
