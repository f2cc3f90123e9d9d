#pragma once
// The main window's side of the point-erasing window: "Effaçage points", which shows and hides
// it, the removal of a point from the list, and the listing of points in its grid.
#include "analysis/state.h"
#include "platform/forms/dialogs.h"
#include "views/erasing_window.h"

class QFrame;

namespace forms {
class SpeedButton;
}

namespace views {

class MarkingLayer;

class ErasingLink : public ErasingHost {
public:
  // Builds "Effaçage points" in commandPanel and binds it.
  ErasingLink(analysis::AnalysisState &st, forms::Dialogs &dialogs, MarkingLayer &layer,
              QFrame *commandPanel);

  void comeffaceClick();
  void suppoint(int x, int y) override;

  // In the window's grid, when there is one.
  void listPoint(int n, int x, int y);
  void clearPoints();

  forms::Dialogs &dialogs() override { return dialogs_; }
  const analysis::AnalysisState &state() const override { return st_; }
  forms::Canvas &layer() override;
  void showMarkers(qint32 x, qint32 y) override;
  void hideMarkers() override;
  void erasingClosed() override;
  void attach(ErasingWindow *window) override { window_ = window; }

  forms::SpeedButton *comefface = nullptr;

private:
  analysis::AnalysisState &st_;
  forms::Dialogs &dialogs_;
  MarkingLayer &layer_;
  ErasingWindow *window_ = nullptr;
};

} // namespace views
