// The "Trajectoire" tab: the marks copied from the marking layer, the trajectory line with the
// calibration distance, the axes origin and the signs of the axes.
#include "app/tform1.h"

#include "analysis/points.h"

#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"

#include <cmath>
#include <cstdint>

namespace {

// To the nearest whole pixel, halves to the even one; far-off values stop at the int range.
int pixel(float v) {
  return analysis::nearestPixel(v);
}

// Distance between the two calibration points: squares summed in 32-bit integers (wrapping as
// the machine does), the root in extended precision, kept in single precision.
float calibrationDistance(const analysis::AnalysisState &s) {
  const auto dx = static_cast<std::uint32_t>(s.etalx[0]) - static_cast<std::uint32_t>(s.etalx[1]);
  const auto dy = static_cast<std::uint32_t>(s.etaly[0]) - static_cast<std::uint32_t>(s.etaly[1]);
  const auto sum = static_cast<std::int32_t>(dx * dx + dy * dy);
  return static_cast<float>(std::sqrt(static_cast<long double>(sum)));
}

void swapSigns(forms::SpeedButton &tested, forms::SpeedButton &other) {
  const bool minus = tested.caption() == QStringLiteral("-");
  tested.setCaption(minus ? QStringLiteral("+") : QStringLiteral("-"));
  other.setCaption(minus ? QStringLiteral("-") : QStringLiteral("+"));
}

} // namespace

void TForm1::ontab2show() {
  pic2->setPicture(pic->picture());
  pic2->canvas().resetTools();
}

void TForm1::onpic2down(Qt::MouseButtons shift, int x, int y) {
  if (shift & Qt::RightButton) {
    forms::Canvas &canvas = pic2->canvas();
    canvas.moveTo(pixel(st.ptx[0]), pixel(st.pty[0]));
    canvas.setPenColor(QColor(0, 128, 0));
    for (int i = 0; i < analysis::kPointSlots && st.ptx[i] != 0; ++i) {
      const QPoint to(pixel(st.ptx[i]), pixel(st.pty[i]));
      // A line that ends where it starts leaves nothing.
      if (to != canvas.penPos()) canvas.lineTo(to.x(), to.y());
    }

    if (st.etalcharge)
      st.etalcharge = false;
    else
      st.distetal = calibrationDistance(st);

    if (st.distetal == 0)
      dialogs_.messageBox(QString::fromUtf8("Echec de l'étalonnage automatique"),
                          QStringLiteral("Attention"), forms::MsgIcon::Information,
                          forms::MsgButtons::OK);
    else
      dialogs_.messageBox(QString::fromUtf8("Etalonnage repéré"),
                          QStringLiteral("Etalonnage automatique"), forms::MsgIcon::Information,
                          forms::MsgButtons::OK);
  }

  if ((shift & Qt::LeftButton) && comorigine->down()) {
    st.origx = x;
    st.origy = y;
    // The lines sit in ScrollBox1 like pic2, so they take its offset.
    axex->move(axex->x(), pic2->y() + y);
    axey->move(pic2->x() + x, axey->y());
  }
}

void TForm1::xgaucheClick() {
  swapSigns(*xgauche, *xdroit);
}

void TForm1::xdroitClick() {
  swapSigns(*xgauche, *xdroit);
}

void TForm1::yhautClick() {
  swapSigns(*ybas, *yhaut);
}

void TForm1::ybasClick() {
  swapSigns(*ybas, *yhaut);
}

void TForm1::onformactivate() {
  axex->move(pic2->pos());
  axey->move(pic2->x(), axey->y());
}
