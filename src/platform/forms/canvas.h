#pragma once
// Drawing on a picture with a pen and a brush that keep their state between drawings.
// Setting the brush colour makes a clear brush solid. Ellipses are inscribed in their box,
// whose right column and bottom row lie outside the figure.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <functional>

namespace forms {

enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear };

struct Pen {
  QColor color = Qt::black;
  PenStyle style = PenStyle::Solid;
};

struct Brush {
  QColor color = Qt::white;
  BrushStyle style = BrushStyle::Solid;
};

class Canvas {
public:
  // The picture drawn on, and a call made after each drawing (to repaint its control).
  Canvas(QImage &picture, std::function<void()> changed);

  Pen &pen() { return pen_; }
  const Brush &brush() const { return brush_; }
  void setPenColor(const QColor &c) { pen_.color = c; }
  void setPenStyle(PenStyle s) { pen_.style = s; }
  void setBrushColor(const QColor &c);
  void setBrushStyle(BrushStyle s) { brush_.style = s; }
  // A new picture's tools: solid black pen, solid white brush.
  void resetTools();

  void ellipse(int x1, int y1, int x2, int y2);
  void fillRect(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y) { penPos_ = QPoint(x, y); }
  void lineTo(int x, int y);
  QPoint penPos() const { return penPos_; }

private:
  QImage &picture_;
  std::function<void()> changed_;
  Pen pen_;
  Brush brush_;
  QPoint penPos_;
};

} // namespace forms
