#pragma once
// Handles for Qt widgets, so a widget can be the parent of a capture window.
#include "platform/avicap/avicap.h"

class QWidget;

namespace avicap {

// The handle naming `widget` as a parent window; the same handle each time for one widget,
// forgotten when the widget goes. Null for null.
HWND windowHandle(QWidget *widget);

// The widget behind a capture window or a handle made by windowHandle; null for any other.
QWidget *windowWidget(HWND window);

} // namespace avicap
