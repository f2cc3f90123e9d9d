#pragma once
// What the main window and the point-erasing window know of each other.
#include "analysis/state.h"
#include "platform/forms/dialogs.h"

namespace forms {
class Canvas;
}

namespace views {

// The point-erasing window, as the main window sees it.
class ErasingWindow {
public:
  virtual ~ErasingWindow() = default;
  // Lists the point stored in slot n.
  virtual void listPoint(int n, int x, int y) = 0;
  // Empties the point rows and forgets the selection.
  virtual void clearPoints() = 0;
  virtual void setShown(bool shown) = 0;
};

// The main window, as the point-erasing window sees it.
class ErasingHost {
public:
  virtual ~ErasingHost() = default;
  virtual forms::Dialogs &dialogs() = 0;
  virtual const analysis::AnalysisState &state() const = 0;
  // The marking layer, on which a deleted point is painted out.
  virtual forms::Canvas &layer() = 0;
  // Removes the point (x, y) from the list.
  virtual void suppoint(int x, int y) = 0;
  // The markers that frame a point of the marking layer.
  virtual void showMarkers(qint32 x, qint32 y) = 0;
  virtual void hideMarkers() = 0;
  // The window was closed by its own button: "Effaçage points" is released.
  virtual void erasingClosed() = 0;
  // The window to list points in, or none; the window detaches itself when it goes.
  virtual void attach(ErasingWindow *window) = 0;
};

} // namespace views
