#pragma once
// The main window with its marking layer prepared and shown, and helpers to click the layer
// and read its pixels, the point list and the point grid.
#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/string_grid.h"
#include "support/main_window_fixture.h"
#include "views/marks.h"

#include <QPoint>
#include <QTest>
#include <vector>

struct Pixel {
  QPoint at;
  QRgb rgb;
};

class MarkingTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    form1->show();
  }

  void click(int x, int y) {
    QTest::mouseClick(form1->marking().pic, Qt::LeftButton, {}, QPoint(x, y));
  }
  void clickAll(const std::vector<QPoint> &points) {
    for (const QPoint &p : points)
      click(p.x(), p.y());
  }

  QImage &layer() { return form1->marking().pic->picture(); }

  // Every pixel of the layer that is not white.
  std::vector<Pixel> marks() {
    std::vector<Pixel> out;
    const QImage &img = layer();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb rgb = img.pixel(x, y) & 0xFFFFFF;
        if (rgb != 0xFFFFFF) out.push_back({{x, y}, rgb});
      }
    return out;
  }
  // The non-white pixels of the layer inside the box of the mark of (x, y).
  std::vector<Pixel> marksAt(int x, int y) {
    std::vector<Pixel> out;
    for (const Pixel &p : marks())
      if (p.at.x() >= x - 2 && p.at.x() < x + 2 && p.at.y() >= y - 2 && p.at.y() < y + 2)
        out.push_back(p);
    return out;
  }

  // A white layer with only these point marks and calibration marks, drawn in this order.
  static QImage drawnAlone(const std::vector<QPoint> &points,
                           const std::vector<QPoint> &calibration) {
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    forms::Canvas canvas(img, {});
    for (const QPoint &p : points)
      views::drawPointMark(canvas, p.x(), p.y());
    for (const QPoint &p : calibration)
      views::drawCalibrationMark(canvas, p.x(), p.y());
    return img;
  }

  // The point list as the walks see it.
  std::vector<QPoint> list() {
    std::vector<QPoint> out;
    const int n = form1->st.listLength();
    for (int i = 0; i < n; ++i)
      out.emplace_back(static_cast<int>(form1->st.ptx[i]), static_cast<int>(form1->st.pty[i]));
    return out;
  }

  // Rows 1.. of the grid as "name x y", up to the first empty row.
  std::vector<QString> rows() {
    std::vector<QString> out;
    forms::StringGrid *g = form2->grillpt;
    for (int r = 1; r < g->rowCount(); ++r) {
      const QString line = QStringList{g->cell(0, r), g->cell(1, r), g->cell(2, r)}.join(' ');
      if (line.trimmed().isEmpty()) break;
      out.push_back(line);
    }
    return out;
  }
  // Number of rows 1.. with any text, wherever they are.
  int filledRows() {
    int n = 0;
    forms::StringGrid *g = form2->grillpt;
    for (int r = 1; r < g->rowCount(); ++r)
      if (!(g->cell(0, r) + g->cell(1, r) + g->cell(2, r)).isEmpty()) ++n;
    return n;
  }

  // Makes (col, row) the grid's current cell, as a click on it does.
  void select(int row, int col = 1) {
    forms::StringGrid *g = form2->grillpt;
    if (g->row() == row && g->col() == col)
      emit g->cellSelected(col, row);
    else
      g->setCurrent(col, row);
  }
};
