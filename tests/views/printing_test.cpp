// "Imprimer la trajectoire" and "Imprimer": where the layer, its title and the chart land on the
// page of the printer chosen, and what a cancelled or failing job leaves.
#include "analysis_window.h"
#include "platform/forms/image_box.h"
#include "platform/rtl/errors.h"
#include "support/print_jobs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <functional>

namespace {

// The smallest rectangle holding the page's pixels that match.
QRect inkBox(const QImage &page, const std::function<bool(QRgb)> &match, QRect area = QRect()) {
  // A null area, the default, stands for the whole page.
  if (area.isNull()) area = page.rect();
  // Uniting a null rectangle with a pixel gives that pixel, so the box starts at the first match
  // and stays null when nothing matches, which the tests check with isNull().
  QRect box;
  // bottom() and right() name the last row and column inside the rectangle, hence <=.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (match(page.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

bool notWhite(QRgb c) {
  // The mask drops the alpha byte, so only the colour counts.
  return (c & 0xFFFFFF) != 0xFFFFFF;
}

std::function<bool(QRgb)> exactly(QColor colour) {
  // The colour is captured by value, so the returned function does not depend on the argument's
  // lifetime.
  return [rgb = colour.rgb() & 0xFFFFFF](QRgb c) { return (c & 0xFFFFFF) == rgb; };
}

// Each edge may be one pixel off, to allow for rounding when the picture is scaled.
void expectNear(const QRect &got, const QRect &expected) {
  EXPECT_LE(std::abs(got.left() - expected.left()), 1) << got.left() << " " << expected.left();
  EXPECT_LE(std::abs(got.top() - expected.top()), 1) << got.top() << " " << expected.top();
  EXPECT_LE(std::abs(got.right() - expected.right()), 1) << got.right() << " " << expected.right();
  EXPECT_LE(std::abs(got.bottom() - expected.bottom()), 1)
      << got.bottom() << " " << expected.bottom();
}

// An image job whose canvas fails once the job has begun.
class FailingJob : public support::ImagePrintJob {
public:
  FailingJob(QImage &page, bool &aborted)
      : ImagePrintJob(page, QSize(400, 300)), aborted_(aborted) {}
  QPainter &painter() override {
    // The first call hands out the real canvas, so the failure comes when the job is already under
    // way.
    if (++calls_ > 1) throw rtl::Exception("Le papier manque");
    return ImagePrintJob::painter();
  }
  void abort() override {
    aborted_ = true;
    ImagePrintJob::abort();
  }

private:
  // A reference to the test's own flag, which can still be read once the print code has destroyed
  // the job; the flag must outlive the job.
  bool &aborted_;
  int calls_ = 0;
};

class PrintingTest : public AnalysisWindowTest {
protected:
  // The next print dialog confirms a page of that size and orientation.
  void nextPage(QSize size, QPageLayout::Orientation o = QPageLayout::Portrait) {
    // The factory stays set after a print, so further clicks get a new job of the same size until
    // it is replaced. The jobs write to the fixture's page, which a test reads after the click.
    dialogs.printJob = [this, size, o] {
      return std::make_unique<support::ImagePrintJob>(page, size, o);
    };
  }
  // A white layer with 16-pixel blocks: red at the top-left corner, blue at the bottom-right,
  // black at the centre.
  void blockLayer() {
    QImage layer(640, 480, QImage::Format_RGB32);
    layer.fill(Qt::white);
    for (const auto &[at, colour] : blocks)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          layer.setPixelColor(at.x() + x, at.y() + y, colour);
    form1->marking().pic->setPicture(layer);
  }
  // Where a block of the layer lands in target, cut to the page.
  QRect onPage(QPoint at, const QRect &target) const {
    // On the 650 by 900 page the target is 586 wide, so sx is 0.915625. The blue block at 624
    // starts at 32 + 571 = 603 and ends at 32 + 586 - 1 = 617, the target's last column.
    const double sx = target.width() / 640.0, sy = target.height() / 480.0;
    const QRect r(QPoint(target.x() + int(std::lround(at.x() * sx)),
                         target.y() + int(std::lround(at.y() * sy))),
                  QPoint(target.x() + int(std::lround((at.x() + 16) * sx)) - 1,
                         target.y() + int(std::lround((at.y() + 16) * sy)) - 1));
    // A block wholly beyond the page gives an empty rectangle, meaning that no ink is expected.
    return r & page.rect();
  }

  views::Printing &printing() { return form1->printing(); }
  QChart &chart() { return *form1->chart().Chart1->chart(); }

  const std::vector<std::pair<QPoint, QColor>> blocks = {
      {{0, 0}, Qt::red}, {{624, 464}, Qt::blue}, {{312, 232}, Qt::black}};
  QImage page;
};

TEST_F(PrintingTest, TheLayerTakesNinetyPercentOfThePageCentredAndIsNeverClipped) {
  struct Case {
    QSize size;
    QPageLayout::Orientation orientation;
    QRect target;
  };
  // The corners are the first and last pixels inside. On the 650 wide page 90 % is 585, centred
  // from 32.5 to 617.5; halves go to the even number, 32 and 618, so the last column is 617.
  const Case cases[] = {
      {{650, 900}, QPageLayout::Portrait, QRect(QPoint(32, 231), QPoint(617, 668))},
      {{1000, 800}, QPageLayout::Landscape, QRect(QPoint(20, 40), QPoint(979, 759))},
      // Narrower than 1.2 times its height: both corners lie beyond the page's sides.
      {{900, 800}, QPageLayout::Landscape, QRect(QPoint(-30, 40), QPoint(929, 759))},
  };
  blockLayer();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
    nextPage(c.size, c.orientation);
    printing().Button5->click();
    ASSERT_EQ(page.size(), c.size);
    for (const auto &[at, colour] : blocks) {
      const QRect expected = onPage(at, c.target);
      const QRect got = inkBox(page, exactly(colour));
      // On the 900 by 800 page the scale is 1.5, so the red block covers columns -30 to -7 and the
      // blue one 906 to 929, both off the page; the black one must still be found.
      if (expected.isEmpty())
        EXPECT_TRUE(got.isNull()) << colour.name().toStdString();
      else
        expectNear(got, expected);
    }
  }
  // One dialog for each page and no error.
  EXPECT_EQ(dialogs.log(), std::vector<QString>(3, "print"));
}

TEST_F(PrintingTest, TheTransparentColourOfTheLayerIsNotPrinted) {
  QImage layer(640, 480, QImage::Format_RGB32);
  layer.fill(Qt::green);
  for (int y = 100; y < 104; ++y)
    for (int x = 100; x < 104; ++x)
      layer.setPixelColor(x, y, Qt::black);
  form1->marking().pic->setPicture(layer.scaled(1280, 960)); // stretched whole, whatever its size
  form1->marking().pic->setTransparentColor(Qt::green);
  nextPage({650, 900});
  printing().Button5->click();
  EXPECT_TRUE(inkBox(page, exactly(Qt::green)).isNull());
  // Only the black pixel, about (32 + 100 x 586 / 640, 231 + 100 x 438 / 480).
  const QRect ink = inkBox(page, notWhite);
  EXPECT_FALSE(ink.isNull());
  // The black block is 4 layer pixels wide and prints about 3.7 wide, 4 x 586 / 640, so a 6-pixel
  // window holds it with little room for a shift.
  EXPECT_TRUE(QRect(121, 320, 6, 6).contains(ink)) << ink.x() << " " << ink.y();
}

TEST_F(PrintingTest, TheTitleStandsAtTenTenAndBothButtonsPrintTheSamePage) {
  const QRect above(0, 0, 650, 200); // the picture begins at y = 231
  nextPage({650, 900});
  printing().Button9->click();
  // Without a title nothing is printed above the picture.
  EXPECT_TRUE(inkBox(page, notWhite, above).isNull());

  form1->etiktitre2->setText("Chute libre");
  printing().Button9->click();
  const QImage fromFilmTab = page;
  const QRect title = inkBox(page, notWhite, above);
  ASSERT_FALSE(title.isNull());
  // The text starts at x = 10, but a glyph's ink may begin a little to the right of its origin.
  EXPECT_GE(title.left(), 10);
  EXPECT_LE(title.left(), 13);
  EXPECT_GE(title.top(), 10);
  // The first ink must lie between the top of the text, y = 10, and its baseline, one ascent
  // lower. This fails if 10 is taken as the baseline, which would put the capital above it.
  EXPECT_LE(title.top(), 10 + QFontMetrics(QFont()).ascent());

  printing().Button5->click();
  EXPECT_EQ(page, fromFilmTab);
}

TEST_F(PrintingTest, TheChartFillsThePageLessFiftyPixelsRightAndBelowUnderItsTitle) {
  form1->show();
  // The chart's tab is brought to the front so that the chart has its screen size, which is
  // compared again after printing.
  form1->PageControl1->setCurrentWidget(form1->TabSheet5);
  setSteadyPoints();
  form1->table().comcalc->click();
  const QSizeF onScreen = chart().size();
  nextPage({800, 600});
  printing().comprint->click();
  const QImage untitled = page;
  EXPECT_EQ(chart().title(), "");

  printing().graftitre->setText("Vitesse <x>");
  printing().comprint->click();
  // A chart title is read as rich text, so the typed < and > must be escaped to appear as
  // characters.
  EXPECT_EQ(chart().title(), "Vitesse &lt;x&gt;");
  const QRect ink = inkBox(page, notWhite);
  EXPECT_TRUE(QRect(0, 0, 750, 550).contains(ink)) << ink.right() << " " << ink.bottom();
  // Being inside 750 by 550 would also hold for a tiny chart; these lower bounds show that it
  // fills the space.
  EXPECT_GT(ink.right(), 700);
  EXPECT_GT(ink.bottom(), 500);
  // The title is printed above the plot.
  const QRect band(0, 0, 750, 40);
  EXPECT_NE(page.copy(band), untitled.copy(band));
  // Printing at the page's size must not leave the chart on screen resized.
  EXPECT_EQ(chart().size(), onScreen);

  // A new title replaces the old one; a cancelled dialog leaves it.
  printing().graftitre->setText("Accélération");
  printing().comprint->click();
  EXPECT_EQ(chart().title(), "Accélération");
  dialogs.printJob = nullptr;
  // The title is applied only once the dialog is confirmed, so this text does not reach the chart.
  printing().graftitre->setText("jamais");
  printing().comprint->click();
  EXPECT_EQ(chart().title(), "Accélération");
  // Three prints and the cancelled dialog, which is logged as well.
  EXPECT_EQ(dialogs.log(), std::vector<QString>(4, "print"));
}

TEST_F(PrintingTest, AFailureAfterTheJobBeganAbortsItAndTheNextPrintWorks) {
  blockLayer();
  for (QPushButton *button : {printing().Button5, printing().comprint}) {
    dialogs.clear();
    bool aborted = false;
    // The lambda refers to this iteration's flag; nextPage() below replaces it before the flag
    // goes out of scope.
    dialogs.printJob = [&] { return std::make_unique<FailingJob>(page, aborted); };
    button->click();
    EXPECT_TRUE(aborted);
    // The job fails before anything is drawn, so the page stays blank.
    EXPECT_TRUE(inkBox(page, notWhite).isNull());
    EXPECT_EQ(dialogs.log(), (std::vector<QString>{"print", "error:Le papier manque"}));

    dialogs.clear();
    nextPage({400, 300});
    button->click();
    EXPECT_EQ(dialogs.log(), std::vector<QString>{"print"});
    // Ink on the page shows that the aborted job left nothing behind that blocks the same button's
    // next print.
    EXPECT_FALSE(inkBox(page, notWhite).isNull());
  }
}

TEST_F(PrintingTest, APrinterWithoutAPagePrintsNothing) {
  nextPage({0, 0});
  printing().Button5->click();
  printing().comprint->click();
  // Each button opens its dialog first and then reports the error, since the page's size is known
  // only from the job that the dialog returns.
  EXPECT_EQ(dialogs.log(), (std::vector<QString>{"print", "error:Printer selected is not valid",
                                                 "print", "error:Printer selected is not valid"}));
}

} // namespace
