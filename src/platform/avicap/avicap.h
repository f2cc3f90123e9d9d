#pragma once
// The video-capture window class: capture windows made by handle, driven by numbered messages
// with their records and callbacks. Plain types only: no Qt or FFmpeg type appears here.
#include <cstdint>
#include <optional>

namespace avicap {

// A window handle: an opaque value, 0 (null) for none. Handles are never dereferenced by
// callers and are never reused for a later window.
struct HWND__;
using HWND = HWND__ *;

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// The handle's value as a number (handles fit in 32 bits).
inline uint32_t handleValue(HWND window) {
  return uint32_t(reinterpret_cast<uintptr_t>(window));
}

// Messages.
constexpr UINT WM_USER = 0x400;
constexpr UINT WM_CAP_START = WM_USER;
constexpr UINT WM_CAP_SET_CALLBACK_ERRORA = WM_CAP_START + 2;
constexpr UINT WM_CAP_SET_CALLBACK_STATUSA = WM_CAP_START + 3;
constexpr UINT WM_CAP_SET_CALLBACK_YIELD = WM_CAP_START + 4;
constexpr UINT WM_CAP_SET_CALLBACK_FRAME = WM_CAP_START + 5;
constexpr UINT WM_CAP_SET_CALLBACK_VIDEOSTREAM = WM_CAP_START + 6;
constexpr UINT WM_CAP_SET_CALLBACK_WAVESTREAM = WM_CAP_START + 7;
constexpr UINT WM_CAP_DRIVER_CONNECT = WM_CAP_START + 10;
constexpr UINT WM_CAP_DRIVER_DISCONNECT = WM_CAP_START + 11;
constexpr UINT WM_CAP_DRIVER_GET_CAPS = WM_CAP_START + 14;
constexpr UINT WM_CAP_FILE_SET_CAPTURE_FILEA = WM_CAP_START + 20;
constexpr UINT WM_CAP_FILE_SAVEDIBA = WM_CAP_START + 25;
constexpr UINT WM_CAP_EDIT_COPY = WM_CAP_START + 30;
constexpr UINT WM_CAP_DLG_VIDEOFORMAT = WM_CAP_START + 41;
constexpr UINT WM_CAP_DLG_VIDEOSOURCE = WM_CAP_START + 42;
constexpr UINT WM_CAP_DLG_VIDEOCOMPRESSION = WM_CAP_START + 46;
constexpr UINT WM_CAP_SET_PREVIEW = WM_CAP_START + 50;
constexpr UINT WM_CAP_SET_OVERLAY = WM_CAP_START + 51;
constexpr UINT WM_CAP_SET_PREVIEWRATE = WM_CAP_START + 52;
constexpr UINT WM_CAP_SET_SCALE = WM_CAP_START + 53;
constexpr UINT WM_CAP_GRAB_FRAME_NOSTOP = WM_CAP_START + 61;
constexpr UINT WM_CAP_SEQUENCE = WM_CAP_START + 62;
constexpr UINT WM_CAP_SET_SEQUENCE_SETUP = WM_CAP_START + 64;
constexpr UINT WM_CAP_GET_SEQUENCE_SETUP = WM_CAP_START + 65;
constexpr UINT WM_CAP_STOP = WM_CAP_START + 68;
constexpr UINT WM_CAP_SET_CALLBACK_CAPCONTROL = WM_CAP_START + 85;

static_assert(WM_CAP_SET_CALLBACK_CAPCONTROL == 1109 && WM_CAP_SET_PREVIEWRATE == 1076 &&
              WM_CAP_GET_SEQUENCE_SETUP == 1089 && WM_CAP_STOP == 1092);

// Window styles, placing.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr HWND HWND_TOP = nullptr;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Virtual-key codes a recording can be aborted with.
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_RETURN = 0x0D;

// Capture parameters, exchanged whole with WM_CAP_GET/SET_SEQUENCE_SETUP.
struct CAPTUREPARMS {
  DWORD dwRequestMicroSecPerFrame;
  BOOL fMakeUserHitOKToCapture;
  UINT wPercentDropForError;
  BOOL fYield;
  DWORD dwIndexSize;
  UINT wChunkGranularity;
  BOOL fUsingDOSMemory;
  UINT wNumVideoRequested;
  BOOL fCaptureAudio;
  UINT wNumAudioRequested;
  UINT vKeyAbort;
  BOOL fAbortLeftMouse;
  BOOL fAbortRightMouse;
  BOOL fLimitEnabled;
  UINT wTimeLimit; // seconds
  BOOL fMCIControl;
  BOOL fStepMCIDevice;
  DWORD dwMCIStartTime;
  DWORD dwMCIStopTime;
  BOOL fStepCaptureAt2x;
  UINT wStepCaptureAverageFrames;
  DWORD dwAudioBufferSize;
  BOOL fDisableWriteCache;
  UINT AVStreamMaster;
};
static_assert(sizeof(CAPTUREPARMS) == 96);

constexpr UINT AVSTREAMMASTER_AUDIO = 0;
constexpr UINT AVSTREAMMASTER_NONE = 1;

// Driver capabilities, filled by WM_CAP_DRIVER_GET_CAPS. The four handles are never set here
// and are kept 32 bits wide so the record keeps its size.
struct CAPDRIVERCAPS {
  UINT wDeviceIndex;
  BOOL fHasOverlay;
  BOOL fHasDlgVideoSource;
  BOOL fHasDlgVideoFormat;
  BOOL fHasDlgVideoDisplay;
  BOOL fCaptureInitialized;
  BOOL fDriverSuppliesPalettes;
  uint32_t hVideoIn;
  uint32_t hVideoOut;
  uint32_t hVideoExtIn;
  uint32_t hVideoExtOut;
};
static_assert(sizeof(CAPDRIVERCAPS) == 44);

// One video frame as handed to the frame and video-stream callbacks: bottom-up 24-bit BGR rows,
// each padded to 4 bytes, like a device-independent bitmap without its header.
struct VIDEOHDR {
  uint8_t *lpData;
  DWORD dwBufferLength;
  DWORD dwBytesUsed;
  DWORD dwTimeCaptured; // ms since live video or the recording started
  uintptr_t dwUser;
  DWORD dwFlags;
  uintptr_t dwReserved[4];
};
static_assert(sizeof(VIDEOHDR) == 72);

constexpr DWORD VHDR_DONE = 0x1;
constexpr DWORD VHDR_PREPARED = 0x2;
constexpr DWORD VHDR_INQUEUE = 0x4;
constexpr DWORD VHDR_KEYFRAME = 0x8;

// One audio buffer (no audio is captured here; the type is for the wave-stream callback).
struct WAVEHDR {
  char *lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  uintptr_t dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR *lpNext;
  uintptr_t reserved;
};
static_assert(sizeof(WAVEHDR) == 48);

// Callbacks, registered with the WM_CAP_SET_CALLBACK_* messages (lParam: the function, 0
// removes it). Outside a recording they run on the window thread. The callbacks of a recording
// (status, error, yield, capture-control, video-stream) run on the recording thread, with or
// without fYield; they must not wait for the window thread, which may be waiting for the
// recording to end. An exception leaving a callback is swallowed.
using CAPSTATUSCALLBACKA = LRESULT (*)(HWND window, int id, const char *text);
using CAPERRORCALLBACKA = LRESULT (*)(HWND window, int id, const char *text);
using CAPYIELDCALLBACK = LRESULT (*)(HWND window);
using CAPVIDEOCALLBACK = LRESULT (*)(HWND window, VIDEOHDR *header);
using CAPWAVECALLBACK = LRESULT (*)(HWND window, WAVEHDR *header);
using CAPCONTROLCALLBACK = LRESULT (*)(HWND window, int state);

// States passed to the capture-control callback.
constexpr int CONTROLCALLBACK_PREROLL = 1;   // before the capture starts
constexpr int CONTROLCALLBACK_CAPTURING = 2; // during the capture

// Status codes sent to the status callback (0 with an empty text clears the status).
constexpr int IDS_CAP_BEGIN = 300;
constexpr int IDS_CAP_END = 301;
constexpr int IDS_CAP_STAT_LIVE_MODE = 500;
constexpr int IDS_CAP_STAT_OVERLAY_MODE = 501;
constexpr int IDS_CAP_STAT_CAP_INIT = 502;
constexpr int IDS_CAP_STAT_CAP_FINI = 503;
constexpr int IDS_CAP_STAT_VIDEOCURRENT = 510;
constexpr int IDS_CAP_STAT_VIDEOONLY = 512;
constexpr int IDS_CAP_STAT_FRAMESDROPPED = 513;

// Error codes sent to the error callback (0 with an empty text clears the error).
constexpr int IDS_CAP_CANTOPEN = 409;
constexpr int IDS_CAP_WRITEERROR = 414;
constexpr int IDS_CAP_DRIVER_ERROR = 418;
constexpr int IDS_CAP_NO_FRAME_CAP_ERROR = 434;
constexpr int IDS_CAP_COMPRESSOR_ERROR = 440;

// A new capture window, child of `parent` (0: a top-level window), placed at (x, y) with the
// given size; shown when `style` has WS_VISIBLE. 0 when none can be made.
HWND capCreateCaptureWindowA(const char *title, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id);

// Name and version of the driver at `index` (0 to 9) into the caller's buffers, each
// NUL-terminated and cut to its size. FALSE when there is no driver at that index.
BOOL capGetDriverDescriptionA(UINT index, char *name, int nameSize, char *version, int versionSize);

// Sends a message to a capture window and returns when it has been handled. A handle naming no
// capture window, a message the class does not know, or a call from another thread than the
// window's, yields 0. Value arguments are taken as they come (the caller keeps them to 16 bits).
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Places a capture window (coordinates in its parent), in the z-order after `insertAfter`
// (HWND_TOP: on top of its siblings).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// Ends a capture window: a recording stops with a complete file, the driver is released.
BOOL DestroyWindow(HWND window);

// The test seam: a hook sees every call at the entry points above, on the caller's thread,
// before the class handles it. An answer given replaces the class's own handling (the call
// then does nothing else); no answer lets the class handle it as usual.
class CaptureHook {
public:
  virtual ~CaptureHook() = default;
  virtual std::optional<HWND> createWindow(const char * /*title*/, DWORD /*style*/, int /*x*/,
                                           int /*y*/, int /*width*/, int /*height*/,
                                           HWND /*parent*/, int /*id*/) {
    return std::nullopt;
  }
  virtual std::optional<BOOL> driverDescription(UINT /*index*/, char * /*name*/, int /*nameSize*/,
                                                char * /*version*/, int /*versionSize*/) {
    return std::nullopt;
  }
  virtual std::optional<LRESULT> message(HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/,
                                         LPARAM /*lParam*/) {
    return std::nullopt;
  }
  virtual std::optional<BOOL> setWindowPos(HWND /*window*/, HWND /*insertAfter*/, int /*x*/,
                                           int /*y*/, int /*width*/, int /*height*/,
                                           UINT /*flags*/) {
    return std::nullopt;
  }
  virtual std::optional<BOOL> destroyWindow(HWND /*window*/) { return std::nullopt; }
};

// Installs the hook (not owned; null removes it). Returns the one installed before.
CaptureHook *setCaptureHook(CaptureHook *hook);

} // namespace avicap
