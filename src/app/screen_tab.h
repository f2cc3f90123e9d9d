#pragma once
// "Réglages": the screen's width, height and colour depth, a warning about display settings,
// and a button that starts the desktop's display settings.
#include "platform/desktop/desktop.h"
#include "platform/forms/dialogs.h"
#include "platform/gdi/device_context.h"

#include <QString>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Bits per pixel times planes, multiplied as 16-bit signed values.
int16_t colourDepth(int bitsPerPixel, int planes);

class ScreenTab {
public:
  // A capability of a device context (GetDeviceCaps).
  using DeviceCaps = std::function<int(gdi::HDC dc, int index)>;

  // Builds the group "Propriétés de l'écran" in page and binds it; the colour depth is that of
  // window's device context.
  ScreenTab(forms::Dialogs &dialogs, QWidget &window, QWidget *page);

  // Fills the three labels.
  void propscreen();
  void Button10Click(); // "Rafraîchir"
  void comecranClick(); // "Changer les propriétés de l'écran"

  // Where the depth is read and the display settings are started.
  void setDeviceCaps(DeviceCaps caps) { caps_ = std::move(caps); }
  void setDesktop(desktop::Desktop desktop) { desktop_ = std::move(desktop); }

  QGroupBox *GroupBox9 = nullptr;
  QLabel *Label13 = nullptr; // the colour depth
  QLabel *Label11 = nullptr; // the width
  QLabel *Label12 = nullptr; // the height
  QPlainTextEdit *Memo1 = nullptr;
  QPushButton *comecran = nullptr;
  QPushButton *Button10 = nullptr;

private:
  QWidget &window_;
  DeviceCaps caps_ = gdi::GetDeviceCaps;
  desktop::Desktop desktop_;
};
