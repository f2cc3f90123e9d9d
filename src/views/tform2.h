#pragma once
// The point-erasing window "Effaçage de points": lists the marked points and erases one.
#include "views/erasing_window.h"

#include <QPoint>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace forms {
class StringGrid;
}

class TForm2 : public QWidget, public views::ErasingWindow {
  Q_OBJECT
public:
  // Attaches itself to host, and detaches itself when it goes; it goes before host.
  explicit TForm2(views::ErasingHost &host);
  ~TForm2() override;

  // Listing of a point stored in slot n.
  void listPoint(int n, int x, int y) override;
  // Empties the point rows (the header stays), back to 600 rows, and forgets the selection:
  // the current cell goes back to (1, 1) and the markers are hidden.
  void clearPoints() override;
  void setShown(bool shown) override { setVisible(shown); }

  void grillptClick();
  void Button1Click();
  void Button2Click();
  void onform2close();

  QPushButton *Button1 = nullptr;
  QPushButton *Button2 = nullptr;
  QLabel *Label2 = nullptr;
  QLabel *Label1 = nullptr;
  forms::StringGrid *grillpt = nullptr;

  // The point selected in the grid.
  qint32 selx = 0;
  qint32 sely = 0;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  // The point of the list that the current row lists, if a row was chosen and lists one.
  std::optional<QPoint> currentPoint() const;

  views::ErasingHost &host_;
  bool rowChosen_ = false; // a cell was selected since the start
};

// Builds the point-erasing window, hidden, and assigns Form2.
TForm2 *createForm2(views::ErasingHost &host);

// The point-erasing window while it exists.
extern TForm2 *Form2;
