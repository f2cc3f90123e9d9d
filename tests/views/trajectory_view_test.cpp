/*
 * Checks the trajectory tab: the picture copied from the marking layer, the green line through the
 * points, the calibration distance, the origin with its two axis lines, and the sign buttons. Most
 * tests set points or calibration ends in st, show the tab, call the press handler directly and
 * read back pixels, state and recorded boxes. Showing the tab must come before a press whose
 * drawing is checked, since it replaces the picture. Real mouse events and window activations are
 * used where the wiring itself is under test.
 */
#include "analysis_window.h"

#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <cmath>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 128, 0);

class TrajectoryViewTest : public AnalysisWindowTest {
protected:
  void SetUp() override {
    AnalysisWindowTest::SetUp();
    // A white layer of known size, so that whatever a test finds in another colour was drawn by
    // it.
    QImage layer(640, 480, QImage::Format_RGB32);
    layer.fill(Qt::white);
    form1->marking().pic->setPicture(layer);
  }

  // Choosing the tab that is already current signals no change, so the way through tab 0 makes
  // sure that tab 1 is really shown anew.
  void showTab() {
    form1->PageControl1->setCurrentIndex(0);
    form1->PageControl1->setCurrentIndex(1);
  }
  QRgb pic2At(int x, int y) const { return form1->trajectory().pic2->picture().pixel(x, y); }
  // Compares whole QRgb values, alpha included; the colours above come from qRgb, which sets alpha
  // to 255.
  int pixelsOf(QRgb colour) const {
    const QImage &p = form1->trajectory().pic2->picture();
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        n += p.pixel(x, y) == colour;
    return n;
  }
  // Calls the handler without a mouse event. The default position is arbitrary, as the right
  // button does not use it.
  void rightPress(int x = 300, int y = 200) { form1->onpic2down(Qt::RightButton, x, y); }
  void setCalibration(QPoint first, QPoint second) {
    form1->st.etalx[0] = first.x();
    form1->st.etaly[0] = first.y();
    form1->st.etalx[1] = second.x();
    form1->st.etaly[1] = second.y();
  }
};

TEST_F(TrajectoryViewTest, ShowingTheTabCopiesTheLayerWithFreshDrawingTools) {
  form1->marking().pic->picture().setPixel(10, 20, qRgb(0, 0, 0));
  // The last pixel of the picture lies outside the 638 by 478 widget, so it shows that the whole
  // layer is copied and not just the visible part.
  form1->marking().pic->picture().setPixel(639, 479, qRgb(255, 0, 0));
  showTab();

  const QImage &shown = form1->trajectory().pic2->picture();
  ASSERT_EQ(shown.size(), QSize(640, 480));
  EXPECT_EQ(shown.pixel(10, 20), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(639, 479), qRgb(255, 0, 0));
  EXPECT_EQ(form1->trajectory().pic2->size(), QSize(638, 478));

  // Drawing on the copy leaves the layer alone; the next show replaces the drawing.
  setPoints({{100, 100}, {200, 100}});
  // The press leaves a green drawing behind; the checks after the second showTab make sure that
  // neither it nor its pen survives.
  rightPress();
  EXPECT_EQ(pic2At(150, 100), kGreen);
  EXPECT_EQ(form1->marking().pic->picture().pixel(150, 100), kWhite);
  showTab();
  EXPECT_EQ(pic2At(150, 100), kWhite);
  forms::Canvas &canvas = form1->trajectory().pic2->canvas();
  EXPECT_EQ(canvas.pen().color, QColor(Qt::black));
  EXPECT_EQ(canvas.pen().style, forms::PenStyle::Solid);
  EXPECT_EQ(canvas.brush().color, QColor(Qt::white));
  EXPECT_EQ(canvas.brush().style, forms::BrushStyle::Solid);
}

TEST_F(TrajectoryViewTest, RightPressDrawsTheGreenPolylineThroughTheListOnly) {
  setPoints({{100, 100}, {140, 100}, {140, 160}});
  // Slot 3 keeps X at zero and so ends the list; slot 4 is filled to catch a loop that runs over
  // the gap.
  form1->st.ptx[4] = 400; // past the first zero X: not part of the list
  form1->st.pty[4] = 400;
  showTab();
  rightPress(5, 5); // the press position plays no part

  EXPECT_EQ(pic2At(100, 100), kGreen);
  EXPECT_EQ(pic2At(120, 100), kGreen);
  EXPECT_EQ(pic2At(140, 130), kGreen);
  EXPECT_EQ(pic2At(120, 101), kWhite);
  EXPECT_EQ(pic2At(5, 5), kWhite);
  EXPECT_EQ(pic2At(270, 250), kWhite); // no line towards slot 4
  // The two segments cover 40 + 60 pixels, and one more if the end point is drawn too. Both are
  // accepted, but a further segment would go past the limit.
  EXPECT_GE(pixelsOf(kGreen), 40 + 60);
  EXPECT_LE(pixelsOf(kGreen), 40 + 60 + 1);
}

TEST_F(TrajectoryViewTest, CoordinatesGoToTheNearestPixelHalvesToEven) {
  // (12.5, 7.5) -> (12, 8); (12.5, 20.5) -> (12, 20); (30.5, 20.5) -> (30, 20).
  setPoints({{12.5, 7.5}, {12.5, 20.5}, {30.5, 20.5}});
  showTab();
  rightPress();

  // The white neighbours pin the line down: x = 12 and not 11 or 13, a start at y = 8 and not 7,
  // an end no further than x = 30.
  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {12, 8, kGreen},  {12, 7, kWhite},  {13, 8, kWhite},  {11, 8, kWhite},  {12, 14, kGreen},
      {13, 14, kWhite}, {20, 20, kGreen}, {20, 21, kWhite}, {20, 19, kWhite}, {31, 20, kWhite},
  };
  for (const auto &p : pixels)
    EXPECT_EQ(pic2At(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(TrajectoryViewTest, LinesTowardsFarOffPointsLeaveInTheirDirection) {
  const struct {
    // These values do not fit an int. A conversion that wrapped or always gave the same limit
    // would send some of the lines to the wrong side.
    float x;
    bool right;
  } cases[] = {{3e9f, true}, {-3e9f, false}, {1e10f, true}, {-1e10f, false}, {3e38f, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    setPoints({{320, 10}, {c.x, 10}});
    showTab();
    rightPress();
    // Both points have y = 10, so the line must run along that row from x = 320 to one edge only,
    // without tilting into row 11.
    EXPECT_EQ(pic2At(600, 10), c.right ? kGreen : kWhite);
    EXPECT_EQ(pic2At(40, 10), c.right ? kWhite : kGreen);
    EXPECT_EQ(pic2At(320, 11), kWhite);
  }
}

TEST_F(TrajectoryViewTest, ShortListsLeaveNothingVisible) {
  // No point, one point, and two points that round to the same pixel: (50.4, 59.6) becomes (50,
  // 60).
  const std::vector<std::vector<QPointF>> lists = {{}, {{50, 60}}, {{50, 60}, {50.4f, 59.6f}}};
  for (const auto &list : lists) {
    setPoints(list);
    showTab();
    rightPress();
    EXPECT_EQ(pixelsOf(kGreen), 0) << list.size() << " points";
  }
  // The boxes are not cleared between rounds, so three presses leave three messages.
  EXPECT_EQ(dialogs.shown.size(), lists.size()); // the message follows each time
}

TEST_F(TrajectoryViewTest, RightPressTakesTheCalibrationDistanceAndSaysSo) {
  const QString failed = QString::fromUtf8("Echec de l'étalonnage automatique");
  const QString found = QString::fromUtf8("Etalonnage repéré");
  // The first case is a 3-4-5 triangle: 30 across and 40 down give 50. Coinciding ends give 0,
  // which counts as a failure. Ends never set are zeros, so a single end at (30, 40) is measured
  // from the corner and still counts as found. The roots are worked out in long double and rounded
  // once to float, because the comparison is exact.
  const struct {
    QPoint first, second;
    float distance;
    QString text, caption;
  } cases[] = {
      {{10, 20}, {40, 60}, 50.0f, found, "Etalonnage automatique"},
      {{0, 0}, {0, 0}, 0.0f, failed, "Attention"},
      {{5, 5}, {5, 5}, 0.0f, failed, "Attention"},
      {{30, 40}, {0, 0}, 50.0f, found, "Etalonnage automatique"}, // second point not taken
      {{0, 0}, {1, 1}, static_cast<float>(std::sqrt(2.0L)), found, "Etalonnage automatique"},
      {{639, 479},
       {0, 0},
       static_cast<float>(std::sqrt(639.0L * 639 + 479 * 479)),
       found,
       "Etalonnage automatique"},
  };
  for (const auto &c : cases) {
    dialogs.clear();
    // A value none of the cases expects, so the press has to write the distance every time, the 0
    // of a failure included.
    form1->st.distetal = 123;
    setCalibration(c.first, c.second);
    rightPress();
    EXPECT_EQ(form1->st.distetal, c.distance) << c.first.x() << "," << c.first.y();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Message);
    EXPECT_EQ(dialogs.shown[0].text, c.text);
    EXPECT_EQ(dialogs.shown[0].caption, c.caption);
    EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, forms::MsgButtons::OK);
  }
}

TEST_F(TrajectoryViewTest, ADistanceFromAFileStandsForOneRightPress) {
  setCalibration({10, 20}, {40, 60});
  form1->st.distetal = 78.5f;
  // With this flag set, a right press keeps the stored distance and only lowers the flag; the next
  // press measures again and gets 50 from the calibration ends.
  form1->st.etalcharge = true;

  rightPress();
  EXPECT_EQ(form1->st.distetal, 78.5f);
  EXPECT_FALSE(form1->st.etalcharge);
  rightPress();
  EXPECT_EQ(form1->st.distetal, 50.0f);

  const QString found = QString::fromUtf8("Etalonnage repéré");
  EXPECT_EQ(dialogs.log(), (std::vector<QString>{"message:" + found, "message:" + found}));
}

TEST_F(TrajectoryViewTest, LeftPressWithOriginDownPlacesTheOriginAndTheLines) {
  showTab();
  // Origin up: a left press changes nothing.
  form1->onpic2down(Qt::LeftButton, 100, 50);
  EXPECT_EQ(form1->st.origx, 0);
  EXPECT_EQ(form1->st.origy, 0);
  EXPECT_EQ(form1->trajectory().axex->pos(), form1->trajectory().pic2->pos());
  EXPECT_EQ(form1->trajectory().axey->pos(), form1->trajectory().pic2->pos());

  form1->trajectory().comorigine->click();
  ASSERT_TRUE(form1->trajectory().comorigine->down());
  // A press moves the origin when the left button is among those held, alone or with another. No
  // button, or the middle one alone, does nothing.
  const struct {
    Qt::MouseButtons shift;
    int x, y;
    bool moves;
  } presses[] = {
      {Qt::LeftButton, 100, 50, true},
      {Qt::LeftButton, 0, 477, true},
      {Qt::NoButton, 300, 300, false},
      {Qt::MiddleButton, 300, 300, false},
      {Qt::LeftButton | Qt::MiddleButton, 637, 1, true},
  };
  QPoint origin(0, 0);
  for (const auto &p : presses) {
    form1->onpic2down(p.shift, p.x, p.y);
    // Presses that move nothing keep the last expected origin, so the checks below also prove that
    // the old place is kept.
    if (p.moves) origin = QPoint(p.x, p.y);
    EXPECT_EQ(form1->st.origx, origin.x()) << p.x;
    EXPECT_EQ(form1->st.origy, origin.y()) << p.y;
    // Lines in ScrollBox1's frame cross over pixel (X, Y) of pic2.
    EXPECT_EQ(form1->trajectory().axex->pos(),
              form1->trajectory().pic2->pos() + QPoint(0, origin.y()));
    // Each line follows one coordinate only: axex goes down by Y, axey goes right by X. For (100,
    // 50) that is (0, 50) and (100, 0) from the corner of pic2.
    EXPECT_EQ(form1->trajectory().axey->pos(),
              form1->trajectory().pic2->pos() + QPoint(origin.x(), 0));
    EXPECT_TRUE(form1->trajectory().comorigine->down());
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TrajectoryViewTest, APressOnThePictureReachesTheHandler) {
  setCalibration({10, 20}, {40, 60});
  form1->trajectory().comorigine->click();
  // A real event this time, so the connection from the picture to the handler is tested and not
  // only the handler.
  QTest::mouseClick(form1->trajectory().pic2, Qt::LeftButton, {}, QPoint(120, 80));
  EXPECT_EQ(form1->st.origx, 120);
  EXPECT_EQ(form1->st.origy, 80);
  // Both sides are mapped into the frame of ScrollBox1, so the line and the clicked pixel can be
  // compared directly.
  EXPECT_EQ(form1->trajectory().axex->mapTo(form1->trajectory().ScrollBox1, QPoint(0, 0)).y(),
            form1->trajectory().pic2->mapTo(form1->trajectory().ScrollBox1, QPoint(120, 80)).y());
  EXPECT_EQ(form1->trajectory().axey->mapTo(form1->trajectory().ScrollBox1, QPoint(0, 0)).x(),
            form1->trajectory().pic2->mapTo(form1->trajectory().ScrollBox1, QPoint(120, 80)).x());
  QTest::mouseClick(form1->trajectory().pic2, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(form1->st.distetal, 50.0f);
  EXPECT_EQ(form1->st.origx, 120); // the right button does not move the origin
}

TEST_F(TrajectoryViewTest, RightPressWithTheLeftHeldRunsBothSteps) {
  setCalibration({10, 20}, {40, 60});
  setPoints({{100, 100}, {200, 100}});
  showTab();
  form1->trajectory().comorigine->click();
  // The handler looks at each button by itself: the right one measures and draws, the left one
  // places the origin, and a single message appears.
  form1->onpic2down(Qt::RightButton | Qt::LeftButton, 30, 40);
  EXPECT_EQ(form1->st.distetal, 50.0f);
  EXPECT_EQ(pic2At(150, 100), kGreen);
  EXPECT_EQ(form1->st.origx, 30);
  EXPECT_EQ(form1->st.origy, 40);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(TrajectoryViewTest, SignButtonsSwapTheirPair) {
  using Button = forms::SpeedButton *views::TrajectoryView::*;
  // Pointers to members name the buttons without needing a window, so the table stays valid while
  // restart() replaces the window for each case. Either button of a pair swaps both signs, so two
  // clicks within a pair cancel out, even with a click on the other pair between them.
  const struct {
    std::vector<Button> clicks;
    const char *xgauche, *xdroit, *yhaut, *ybas;
  } cases[] = {
      {{}, "-", "+", "-", "+"},
      {{&views::TrajectoryView::xdroit}, "+", "-", "-", "+"},
      {{&views::TrajectoryView::xgauche}, "+", "-", "-", "+"},
      {{&views::TrajectoryView::xdroit, &views::TrajectoryView::xgauche}, "-", "+", "-", "+"},
      {{&views::TrajectoryView::ybas}, "-", "+", "+", "-"},
      {{&views::TrajectoryView::yhaut}, "-", "+", "+", "-"},
      {{&views::TrajectoryView::yhaut, &views::TrajectoryView::yhaut}, "-", "+", "-", "+"},
      {{&views::TrajectoryView::xgauche, &views::TrajectoryView::ybas,
        &views::TrajectoryView::xgauche},
       "-",
       "+",
       "+",
       "-"},
  };
  for (const auto &c : cases) {
    restart();
    for (Button b : c.clicks)
      (form1->trajectory().*b)->click();
    EXPECT_EQ(form1->trajectory().xgauche->caption(), c.xgauche) << c.clicks.size();
    EXPECT_EQ(form1->trajectory().xdroit->caption(), c.xdroit) << c.clicks.size();
    EXPECT_EQ(form1->trajectory().yhaut->caption(), c.yhaut) << c.clicks.size();
    EXPECT_EQ(form1->trajectory().ybas->caption(), c.ybas) << c.clicks.size();
  }
}

TEST_F(TrajectoryViewTest, OriginCaptionInNavyAndTheStandardLengthLabelInItsPlace) {
  const views::TrajectoryView &view = form1->trajectory();
  EXPECT_EQ(view.comorigine->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
  ASSERT_NE(view.Label6, nullptr);
  EXPECT_EQ(view.Label6->parentWidget(), static_cast<QWidget *>(view.GroupBox1));
  EXPECT_EQ(view.Label6->text(), QString::fromUtf8("Long. étalon"));
  EXPECT_EQ(view.Label6->geometry(), QRect(12, 69, 30, 26));
  EXPECT_TRUE(view.Label6->wordWrap());
  EXPECT_EQ(view.Label6->alignment(), Qt::AlignCenter);
}

// Makes the window the active one, as the window system does, and waits for it.
void activate(QWidget *window) {
  window->show();
  window->activateWindow();
  // Activation arrives later, through the event loop; without the wait the checks would run before
  // the window has reacted. A failure here leaves only this helper, not the test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST_F(TrajectoryViewTest, OnlyComingBackFromTheErasingWindowPutsTheLinesBack) {
  views::TrajectoryView &view = form1->trajectory();
  // True when both lines cross over the given pixel of pic2; (0, 0) means that they lie along its
  // top and left edges.
  auto linesAt = [&](QPoint origin) {
    return view.axex->pos() == view.pic2->pos() + QPoint(0, origin.y()) &&
           view.axey->pos() == view.pic2->pos() + QPoint(origin.x(), 0);
  };
  // At start: the first activation puts them back.
  view.comorigine->click();
  form1->onpic2down(Qt::LeftButton, 50, 40);
  ASSERT_TRUE(linesAt({50, 40}));
  activate(form1.get());
  EXPECT_TRUE(linesAt({0, 0}));

  // pic2 must be on the visible tab to take the clicks that follow. comorigine is still down from
  // above, so each left click places the origin.
  form1->PageControl1->setCurrentWidget(form1->TabSheet2);
  QTest::mouseClick(view.pic2, Qt::LeftButton, {}, QPoint(200, 150));
  ASSERT_TRUE(linesAt({200, 150}));

  // A bare top-level window takes the activation, as another program would.
  QWidget otherProgram;
  otherProgram.resize(200, 100);
  activate(&otherProgram);
  activate(form1.get());
  EXPECT_TRUE(linesAt({200, 150})) << "back from another program";

  QMessageBox box(QMessageBox::Information, "Etalonnage automatique",
                  QString::fromUtf8("Etalonnage repéré"), QMessageBox::Ok, form1.get());
  box.setModal(true);
  activate(&box);
  QTest::keyClick(&box, Qt::Key_Return);
  // The box has to be closed before the main window can be active again, as it is modal.
  ASSERT_FALSE(box.isVisible());
  activate(form1.get());
  EXPECT_TRUE(linesAt({200, 150})) << "after a message box";

  // From the erasing window, also by way of another program: the lines go back to the edges,
  // the origin stays.
  const struct {
    const char *way;
    bool throughOtherProgram;
  } ways[] = {{"straight back", false}, {"through another program", true}};
  for (const auto &w : ways) {
    // Moves the lines off the edges again, or the second round would pass without any reset.
    QTest::mouseClick(view.pic2, Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_TRUE(linesAt({200, 150}));
    activate(form2.get());
    // The window active just before form1 is then not form2, so the visit to form2 has to be
    // remembered and not read from the last change.
    if (w.throughOtherProgram) activate(&otherProgram);
    activate(form1.get());
    EXPECT_TRUE(linesAt({0, 0})) << w.way;
    EXPECT_EQ(view.axex->size(), QSize(640, 1));
    EXPECT_EQ(view.axey->size(), QSize(1, 480));
    // Only the lines go back. The origin stays in st, so from here on the two no longer agree
    // until the next left click.
    EXPECT_EQ(form1->st.origx, 200);
    EXPECT_EQ(form1->st.origy, 150);
  }
}

} // namespace
