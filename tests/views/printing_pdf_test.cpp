// "Imprimer la trajectoire" through Qt's PDF output, rendered back: where the layer's corners and
// centre land on real pages.
#include "analysis_window.h"
#include "platform/forms/image_box.h"
#include "support/print_jobs.h"
#include "views/print_geometry.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Pages are written and rendered at 72 dpi: one device pixel is one point.
constexpr int Dpi = 72;

struct Block {
  QPoint at; // top-left corner in the layer
  QColor colour;
};

// 24-pixel blocks: red at the top-left corner, blue at the bottom-right, black at the centre.
const Block blocks[] = {{{0, 0}, Qt::red}, {{616, 456}, Qt::blue}, {{308, 228}, Qt::black}};

bool near(QRgb c, QColor colour) {
  return std::abs(qRed(c) - colour.red()) < 60 && std::abs(qGreen(c) - colour.green()) < 60 &&
         std::abs(qBlue(c) - colour.blue()) < 60;
}

// The smallest rectangle holding the pixels close to colour.
QRect inkBox(const QImage &page, QColor colour) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (near(page.pixel(x, y), colour)) box |= QRect(x, y, 1, 1);
  return box;
}

class PrintingPdfTest : public AnalysisWindowTest {
protected:
  void SetUp() override {
    AnalysisWindowTest::SetUp();
    QImage layer(640, 480, QImage::Format_RGB32);
    layer.fill(Qt::white);
    for (const Block &b : blocks)
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
          layer.setPixelColor(b.at.x() + x, b.at.y() + y, b.colour);
    form1->marking().pic->setPicture(layer);
  }

  // Prints the layer on such a page and renders the page back.
  QImage printAndRender(QPageLayout::Orientation orientation, const QPageSize &size) {
    const QString path = dir.filePath("page.pdf");
    dialogs.printJob = [=] {
      return std::make_unique<support::PdfPrintJob>(path, orientation, size, Dpi);
    };
    form1->printing().Button5->click();
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    const QSizeF points = pdf.pagePointSize(0);
    // The rendering is transparent where nothing was printed: lay it on white paper.
    QImage paper(points.toSize(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, pdf.render(0, points.toSize()));
    return paper;
  }

  // Where a block should land: its corners through the target rectangle, cut to the page.
  static QRect expected(const Block &b, const QRect &target, const QSize &page) {
    const double sx = target.width() / 640.0, sy = target.height() / 480.0;
    const QRect r(QPoint(int(std::lround(target.x() + b.at.x() * sx)),
                         int(std::lround(target.y() + b.at.y() * sy))),
                  QPoint(int(std::lround(target.x() + (b.at.x() + 24) * sx)) - 1,
                         int(std::lround(target.y() + (b.at.y() + 24) * sy)) - 1));
    return r & QRect(QPoint(0, 0), page);
  }

  QTemporaryDir dir;
};

TEST_F(PrintingPdfTest, TheLayerLandsWhereThePlacementPutsItOnRealPages) {
  struct Case {
    const char *name;
    QPageLayout::Orientation orientation;
    QPageSize size;
  };
  const Case cases[] = {
      {"A4 portrait", QPageLayout::Portrait, QPageSize(QPageSize::A4)},
      {"A4 landscape", QPageLayout::Landscape, QPageSize(QPageSize::A4)},
      // Landscape, 900 by 800 points: narrower than 1.2 times its height, so the picture is
      // wider than the page; its left edge lies at -30 and nothing is reduced.
      {"narrow landscape", QPageLayout::Landscape,
       QPageSize(QSizeF(800, 900), QPageSize::Point, QString(), QPageSize::ExactMatch)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QImage page = printAndRender(c.orientation, c.size);
    ASSERT_FALSE(page.isNull());
    const bool portrait = c.orientation == QPageLayout::Portrait;
    const views::TrajectoryPlacement place =
        views::trajectoryPlacement(portrait, page.width(), page.height());
    if (std::string(c.name) == "narrow landscape") {
      EXPECT_EQ(page.size(), QSize(900, 800));
      EXPECT_EQ(place.target.left(), -30);
    }
    for (const Block &b : blocks) {
      SCOPED_TRACE(b.colour.name().toStdString());
      const QRect want = expected(b, place.target, page.size());
      const QRect got = inkBox(page, b.colour);
      if (want.isEmpty()) {
        EXPECT_TRUE(got.isNull()) << got.x() << " " << got.y();
        continue;
      }
      ASSERT_FALSE(got.isNull());
      EXPECT_LE(std::abs(got.left() - want.left()), 2) << got.left() << " " << want.left();
      EXPECT_LE(std::abs(got.top() - want.top()), 2) << got.top() << " " << want.top();
      EXPECT_LE(std::abs(got.right() - want.right()), 2) << got.right() << " " << want.right();
      EXPECT_LE(std::abs(got.bottom() - want.bottom()), 2) << got.bottom() << " " << want.bottom();
    }
  }
}

} // namespace
