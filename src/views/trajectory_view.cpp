/*
 * Shows the trajectory on a picture copied from the marking layer and lets the user set the axes
 * over it. Showing the tab takes a fresh copy; a right click then draws the line through the
 * points and settles the calibration distance, and a left click places the origin while its button
 * is down. Points, distance and origin live in the shared analysis state, whereas the signs of the
 * axes are held in the captions of the four sign buttons.
 */
#include "views/trajectory_view.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "views/marks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <cstdint>

namespace views {
namespace {

// To the nearest whole pixel, halves to the even one; far-off values stop at the int range.
int pixel(float v) {
  return analysis::nearestPixel(v);
}

// Distance between the two calibration points: squares summed in 32-bit integers (wrapping as
// the machine does), the root in extended precision, kept in single precision.
float calibrationDistance(const analysis::AnalysisState &s) {
  // Unsigned arithmetic makes the wrapping well defined, and a negative difference still squares
  // correctly: for (10, 20) and (13, 24), dx is 2^32 - 3, its square wraps to 9, and 9 + 16 gives
  // a distance of 5.
  const auto dx = static_cast<std::uint32_t>(s.etalx[0]) - static_cast<std::uint32_t>(s.etalx[1]);
  const auto dy = static_cast<std::uint32_t>(s.etaly[0]) - static_cast<std::uint32_t>(s.etaly[1]);
  const auto sum = static_cast<std::int32_t>(dx * dx + dy * dy);
  return static_cast<float>(std::sqrt(static_cast<long double>(sum)));
}

// Reads the caption of tested alone and writes both, so the pair ends up with opposite signs
// whatever other showed before. From "-" and "+" it goes to "+" and "-", and a second call brings
// the first state back.
void swapSigns(forms::SpeedButton &tested, forms::SpeedButton &other) {
  const bool minus = tested.caption() == QStringLiteral("-");
  tested.setCaption(minus ? QStringLiteral("+") : QStringLiteral("-"));
  other.setCaption(minus ? QStringLiteral("-") : QStringLiteral("+"));
}

} // namespace

TrajectoryView::TrajectoryView(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
                               const forms::ImageBox &layer)
    : st_(st), dialogs_(dialogs), layer_(layer) {
  // bind connects the widgets that build creates, so this order must be kept.
  build(page);
  bind();
}

void TrajectoryView::build(QWidget *page) {
  ScrollBox1 = new QFrame(page);
  ScrollBox1->setGeometry(0, 0, 642, 482);
  ScrollBox1->setFrameStyle(QFrame::Box | QFrame::Plain);
  pic2 = new forms::ImageBox(ScrollBox1);
  // The picture starts 2 pixels inside ScrollBox1, clear of its border. The axis lines are
  // siblings of the picture, not children, so their positions include this offset.
  pic2->setGeometry(2, 2, 638, 478);
  pic2->setCursor(Qt::UpArrowCursor);
  axey = new forms::Shape(ScrollBox1, Qt::blue, std::nullopt);
  axey->setGeometry(2, 2, 1, 480);
  axex = new forms::Shape(ScrollBox1, Qt::blue, std::nullopt);
  axex->setGeometry(2, 2, 640, 1);
  // Takes x and y relative to the picture and adds its 2-pixel offset: xdroit, given 584 and 453,
  // lands at (586, 455). px is the font size; the minus signs get 16 and the plus signs 13.
  auto signButton = [this](const QString &caption, int x, int y, int px, QColor colour) {
    auto *b = new forms::SpeedButton(ScrollBox1, 0, true);
    b->setCaption(caption);
    b->setGeometry(x + 2, y + 2, 26, 24);
    b->setFont(forms::boldFont(forms::windowFont(), px));
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
    return b;
  };
  xgauche = signButton(QStringLiteral("-"), 2, 453, 16, Qt::blue);
  xdroit = signButton(QStringLiteral("+"), 584, 453, 13, Qt::blue);
  // Its down state is what onpic2down tests before it moves the origin.
  comorigine = new forms::SpeedButton(ScrollBox1, 1, true);
  comorigine->setCaption(QStringLiteral("Origine axes"));
  comorigine->setGeometry(280, 462, 74, 17);
  QPalette navy = comorigine->palette();
  navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
  comorigine->setPalette(navy);
  yhaut = signButton(QStringLiteral("-"), 611, 1, 16, QColor(0, 0, 128));
  ybas = signButton(QStringLiteral("+"), 611, 429, 13, QColor(0, 0, 128));

  Label7 =
      new QLabel(QStringLiteral("Faire un click droit sur le 1er point de la trajectoire"), page);
  Label7->setGeometry(662, 127, 87, 52);
  Label7->setWordWrap(true);
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setFont(forms::boldFont(page->font()));
  Label7->setStyleSheet(QStringLiteral("color: red"));

  GroupBox1 = new QGroupBox(QStringLiteral("Etalonnage"), page);
  GroupBox1->setGeometry(646, 1, 119, 118);
  GroupBox1->setStyleSheet(QStringLiteral("QGroupBox, QLabel { color: navy }"));
  forms::label(GroupBox1, QStringLiteral("τ"), 31, 36);
  tautxt = forms::edit(GroupBox1, QStringLiteral("40"), 46, 34, 34, 21);
  forms::label(GroupBox1, QStringLiteral("ms"), 88, 39);
  Label6 = new QLabel(QStringLiteral("Long. étalon"), GroupBox1);
  Label6->setGeometry(12, 69, 30, 26);
  Label6->setWordWrap(true);
  Label6->setAlignment(Qt::AlignCenter);
  longetalontxt = forms::edit(GroupBox1, QStringLiteral("1"), 46, 73, 36, 21);
  forms::label(GroupBox1, QStringLiteral("cm"), 94, 78);
}

void TrajectoryView::bind() {
  // The keyboard modifiers are dropped; the buttons and the position within the picture are passed
  // on.
  forms::connectGuarded(pic2, &forms::ImageBox::mousePressed, pic2, dialogs_,
                        [this](Qt::MouseButtons shift, Qt::KeyboardModifiers, int x, int y) {
                          onpic2down(shift, x, y);
                        });
  forms::connectGuarded(xgauche, &QToolButton::clicked, xgauche, dialogs_,
                        [this] { xgaucheClick(); });
  forms::connectGuarded(xdroit, &QToolButton::clicked, xdroit, dialogs_, [this] { xdroitClick(); });
  forms::connectGuarded(yhaut, &QToolButton::clicked, yhaut, dialogs_, [this] { yhautClick(); });
  forms::connectGuarded(ybas, &QToolButton::clicked, ybas, dialogs_, [this] { ybasClick(); });
}

void TrajectoryView::drawMark(const analysis::Box &box) {
  drawPointMark(pic2->canvas(), box);
}

void TrajectoryView::ontab2show() {
  // Replaces the whole picture, so a trajectory line drawn earlier disappears until the next right
  // click, and marks made on the layer since then appear.
  pic2->setPicture(layer_.picture());
  pic2->canvas().resetTools();
}

// The two buttons are tested separately, so a press that reports both draws the line and also
// moves the origin.
void TrajectoryView::onpic2down(Qt::MouseButtons shift, int x, int y) {
  if (shift & Qt::RightButton) {
    forms::Canvas &canvas = pic2->canvas();
    // The pen starts on the first point, so the loop's first pass draws nothing. Later points that
    // round to the pixel just reached are skipped too: (10, 10), (10.2, 10.4), (14, 12) give a
    // single line, to (14, 12).
    canvas.moveTo(pixel(st_.ptx[0]), pixel(st_.pty[0]));
    canvas.setPenColor(QColor(0, 128, 0));
    for (int i = 0; i < analysis::kPointSlots && st_.ptx[i] != 0; ++i) {
      const QPoint to(pixel(st_.ptx[i]), pixel(st_.pty[i]));
      // A line that ends where it starts leaves nothing.
      if (to != canvas.penPos()) canvas.lineTo(to.x(), to.y());
    }

    // While etalcharge is set, distetal is kept as it stands for this one click, and the flag is
    // cleared; the next right click measures the distance from the calibration points.
    if (st_.etalcharge)
      st_.etalcharge = false;
    else
      st_.distetal = calibrationDistance(st_);

    // Two calibration points at the same place, including both still at (0, 0), measure 0 and
    // count as a failure.
    if (st_.distetal == 0)
      dialogs_.messageBox(QString::fromUtf8("Echec de l'étalonnage automatique"),
                          QStringLiteral("Attention"), forms::MsgIcon::Information,
                          forms::MsgButtons::OK);
    else
      dialogs_.messageBox(QString::fromUtf8("Etalonnage repéré"),
                          QStringLiteral("Etalonnage automatique"), forms::MsgIcon::Information,
                          forms::MsgButtons::OK);
  }

  if ((shift & Qt::LeftButton) && comorigine->down()) {
    // The origin is kept in picture coordinates, without the offset. A click at (100, 50) stores
    // just that, while axex moves to y = 52 and axey to x = 102; each line keeps its other
    // coordinate, so it still spans the picture.
    st_.origx = x;
    st_.origy = y;
    // The lines sit in ScrollBox1 like pic2, so they take its offset.
    axex->move(axex->x(), pic2->y() + y);
    axey->move(pic2->x() + x, axey->y());
  }
}

void TrajectoryView::xgaucheClick() {
  swapSigns(*xgauche, *xdroit);
}

// Same call as for xgauche: a click on either button flips the pair, whichever sign it shows.
void TrajectoryView::xdroitClick() {
  swapSigns(*xgauche, *xdroit);
}

// ybas is the one tested for both vertical buttons. From the starting "+" on ybas and "-" on
// yhaut, a click on either gives "-" and "+".
void TrajectoryView::yhautClick() {
  swapSigns(*ybas, *yhaut);
}

void TrajectoryView::ybasClick() {
  swapSigns(*ybas, *yhaut);
}

// Lays the axis lines along the picture's top and left edges. The positions come from pic2, so
// they follow it if its offset in ScrollBox1 changes.
void TrajectoryView::onformactivate() {
  axex->move(pic2->pos());
  axey->move(pic2->x(), axey->y());
}

} // namespace views
