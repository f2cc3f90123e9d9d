#pragma once
// The point-erasing window "Effaçage de points": lists the marked points and erases one.
#include <QPoint>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class TForm1;

namespace forms {
class StringGrid;
}

class TForm2 : public QWidget {
  Q_OBJECT
public:
  explicit TForm2(TForm1 &form1);

  // Listing of a point stored in slot n.
  void listPoint(int n, int x, int y);
  void grillptClick();
  void Button1Click();
  void Button2Click();
  void onform2close();
  // Empties the point rows (the header stays), back to 600 rows.
  void clearPoints();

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

  TForm1 &form1_;
  bool rowChosen_ = false; // a cell was selected since the start
};

// Builds the point-erasing window, hidden, and assigns Form2.
TForm2 *createForm2(TForm1 &form1);

extern TForm2 *Form2;
