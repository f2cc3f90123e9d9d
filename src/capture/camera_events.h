#pragma once
// The capture component's event types. Every one takes the component as Sender and the
// capture window that calls as HndPreview, then the callback's own arguments unchanged.
#include "platform/avicap/avicap.h"

#include <QMetaType>
#include <functional>

class QObject;

using TOnFrameVideoEvent =
    std::function<void(QObject *Sender, avicap::HWND HndPreview, avicap::VIDEOHDR *lpVHdr)>;
using TOnWaveStreamEvent =
    std::function<void(QObject *Sender, avicap::HWND HndPreview, avicap::WAVEHDR *lpWHdr)>;
using TOnStatusErrorEvent =
    std::function<void(QObject *Sender, avicap::HWND HndPreview, int id, const char *lpsz)>;
using TOnYieldEvent = std::function<void(QObject *Sender, avicap::HWND HndPreview)>;
using TOnControlEvent = std::function<void(QObject *Sender, avicap::HWND HndPreview, int nState)>;

Q_DECLARE_METATYPE(TOnFrameVideoEvent)
Q_DECLARE_METATYPE(TOnWaveStreamEvent)
Q_DECLARE_METATYPE(TOnStatusErrorEvent)
Q_DECLARE_METATYPE(TOnYieldEvent)
Q_DECLARE_METATYPE(TOnControlEvent)
