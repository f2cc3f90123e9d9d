/*
 * Opens still pictures over the film frame and checks what the window shows, keeps and reports.
 * SetUp opens a small film and steps to its frame 2; openPicture then queues a path and clicks
 * comopenimage, which loads the file into the layer. Three images are compared: layerPicture() is
 * the layer's own bitmap, frame() the film image beneath it, and shown() what the two give
 * together on screen. The last two tests check the preview, once inside a real file dialog
 * answered by a timer and once through forms::previewPicture alone.
 */
#include "film/picture_opening.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_box.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/forms/status_bar.h"
#include "support/avi_fixture.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The red pixels are expected to cover the frame, the blue ones to let it show through.
const QRgb kRed = qRgb(200, 30, 30);
const QRgb kBlue = qRgb(0, 0, 255);

// Red with a blue square at (100, 100), 40 across, and a blue bottom-left pixel.
QImage redWithBlueSquare(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(kRed);
  for (int y = 100; y < 140; ++y)
    for (int x = 100; x < 140; ++x)
      picture.setPixel(x, y, kBlue);
  picture.setPixel(0, h - 1, kBlue);
  return picture;
}

// Colour ramps that JPEG keeps closely.
QImage ramps(int w, int h) {
  // Red stays between 40 and 199 and green above 50, so no pixel is black and ringPixel() can find
  // only a drawn mark.
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture.setPixel(x, y, qRgb(40 + 160 * x / w, 200 - 150 * y / h, 90));
  return picture;
}

// Largest difference in one colour channel over the pixels of a. b must be at least as large as a,
// since a's size bounds the loops.
int maxDifference(const QImage &a, const QImage &b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

class PictureOpeningTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A film is open at frame 2 before each test, so Button3 and Button4 start enabled and there
    // is state that opening a picture could disturb.
    filmPath = dir.filePath("chute.avi");
    support::writeTestFilm(filmPath.toStdString(), support::FilmCodec::Raw24, 320, 240, 3);
    dialogs.fileAnswers.push_back(filmPath);
    form1->film().Button2->click();
    form1->film().Button4->click();
    dialogs.clear();
  }

  QString save(const QImage &picture, const QString &name, const char *format) {
    const QString path = dir.filePath(name);
    // Not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
    return path;
  }
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  void openPicture(const QString &path) {
    dialogs.fileAnswers.push_back(path);
    form1->pictures().comopenimage->click();
  }
  void click(int x, int y) { QTest::mouseClick(layer(), Qt::LeftButton, {}, QPoint(x, y)); }

  forms::ImageBox *layer() { return form1->marking().pic; }
  // A reference to the live picture; a test that needs the state before a step has to copy it.
  const QImage &layerPicture() { return layer()->picture(); }
  // What the frame area shows, in the layer's pixels, and the frame alone below it.
  QImage shown() { return form1->Panel1->grab(QRect(1, 1, 640, 480)).toImage(); }
  QImage frame() { return form1->film().Image1->grab().toImage(); }

  // A black pixel of the ring around (x, y) in the layer's picture, or (-1, -1).
  QPoint ringPixel(int x, int y) {
    // Searches the 5 x 5 square around the point and skips positions outside the picture, so
    // points near or beyond its edge can be asked for too.
    for (int v = y - 2; v <= y + 2; ++v)
      for (int u = x - 2; u <= x + 2; ++u)
        if (layerPicture().valid(u, v) && layerPicture().pixel(u, v) == qRgb(0, 0, 0))
          return {u, v};
    return {-1, -1};
  }

  QTemporaryDir dir;
  QString filmPath;
};

TEST_F(PictureOpeningTest, ABitmapCoversItsRectangleAndTheFrameShowsAroundAndThroughIt) {
  const QString path = save(redWithBlueSquare(320, 240), "quart.bmp", "BMP");
  openPicture(path);

  EXPECT_TRUE(dialogs.shown.size() == 1 && dialogs.shown[0].kind == ShownKind::Picture);
  EXPECT_EQ(layerPicture().size(), QSize(320, 240));
  EXPECT_EQ(layerPicture().pixel(10, 10), kRed);
  const QImage screen = shown(), below = frame();
  EXPECT_EQ(screen.pixel(10, 10), kRed);
  EXPECT_EQ(screen.pixel(319, 10), kRed);
  // The first two points are blue in the picture; the others lie outside its 320 x 240 rectangle,
  // (320, 10) and (10, 240) just past its edges.
  for (const QPoint p : {QPoint(120, 120), QPoint(0, 239), QPoint(320, 10), QPoint(400, 300),
                         QPoint(10, 240), QPoint(639, 479)}) {
    EXPECT_EQ(screen.pixel(p), below.pixel(p)) << p.x() << "," << p.y();
    // The frame must not be red there itself, or the comparison above would prove nothing.
    EXPECT_NE(screen.pixel(p), kRed);
  }

  click(60, 60);
  const QPoint ring = ringPixel(60, 60);
  ASSERT_NE(ring, QPoint(-1, -1));
  EXPECT_EQ(shown().pixel(ring), qRgb(0, 0, 0));
  // Outside the picture a click stores its point, and its mark shows nowhere.
  click(400, 300);
  EXPECT_EQ(form1->st.nbpt, 2);
  EXPECT_EQ(form1->st.ptx[1], 400.0f);
  EXPECT_EQ(layerPicture().size(), QSize(320, 240));
  EXPECT_EQ(shown().pixel(400, 300), frame().pixel(400, 300));
}

TEST_F(PictureOpeningTest, WhatStaysAndWhatChanges) {
  // Two marks on the layer before the picture comes, to tell stored points from drawn rings.
  click(50, 40);
  click(70, 90);
  const QString status0 = form1->bar->panelText(0), status1 = form1->bar->panelText(1);
  const QString path = save(redWithBlueSquare(640, 480), "plein.bmp", "BMP");
  openPicture(path);

  EXPECT_EQ(form1->filmState.nomfilm, path);
  // nomfilm follows the picture, while filmouvert keeps the film.
  EXPECT_EQ(form1->filmState.filmouvert, filmPath);
  EXPECT_EQ(form1->filmState.imagecour, 2);
  EXPECT_EQ(form1->bar->panelText(0), status0);
  EXPECT_EQ(form1->bar->panelText(1), status1);
  EXPECT_FALSE(form1->film().Button3->isEnabled());
  EXPECT_FALSE(form1->film().Button4->isEnabled());
  // The points stay, their marks went with the old picture.
  EXPECT_EQ(form1->st.nbpt, 2);
  EXPECT_EQ(form1->st.ptx[1], 70.0f);
  EXPECT_EQ(ringPixel(50, 40), QPoint(-1, -1));
  EXPECT_EQ(maxDifference(layerPicture(), redWithBlueSquare(640, 480)), 0);
  // The new picture's tools.
  forms::Canvas &canvas = form1->marking().canvas();
  EXPECT_EQ(canvas.pen().color, QColor(Qt::black));
  EXPECT_EQ(canvas.pen().style, forms::PenStyle::Solid);
  EXPECT_EQ(canvas.brush().color, QColor(Qt::white));
  EXPECT_EQ(canvas.brush().style, forms::BrushStyle::Solid);
  EXPECT_TRUE(dialogs.log() == std::vector<QString>{"picture"});
}

TEST_F(PictureOpeningTest, EveryKindTheLoaderReadsIsShownAsABitmapAndMarkedOn) {
  const struct {
    const char *name, *format;
    // tolerance is the largest channel difference allowed: JPEG loses detail, so it gets 12, while
    // BMP and ICO must match exactly. The 700 x 520 photo is larger than the area.
    int w, h, tolerance;
  } cases[] = {
      {"photo.jpg", "JPEG", 200, 150, 12}, {"PHOTO.JPG", "JPEG", 700, 520, 12},
      {"photo.jpeg", "JPEG", 120, 90, 12}, {"icone.ico", "ICO", 48, 48, 0},
      {"dessin.Bmp", "BMP", 30, 20, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QImage source = ramps(c.w, c.h);
    openPicture(save(source, c.name, c.format));
    ASSERT_EQ(layerPicture().size(), QSize(c.w, c.h));
    // Measured before the click, whose ring would count as a difference.
    EXPECT_LE(maxDifference(layerPicture(), source), c.tolerance);
    click(10, 10);
    EXPECT_NE(ringPixel(10, 10), QPoint(-1, -1));
    // Drawn from the top-left corner, cut at the area's edges.
    const QImage screen = shown();
    EXPECT_EQ(screen.pixel(15, 5), layerPicture().pixel(15, 5));
    // The last visible column: 639 for the picture 700 wide, 29 for the one 30 wide.
    const QPoint far(std::min(c.w, 640) - 1, 5);
    EXPECT_EQ(screen.pixel(far), layerPicture().pixel(far));
  }
  EXPECT_TRUE(dialogs.shown.size() == std::size(cases));
  EXPECT_EQ(dialogs.shown.back().kind, ShownKind::Picture);
}

TEST_F(PictureOpeningTest, AFailedLoadNamesTheFileAndKeepsTheLayerAndTheButtons) {
  const QByteArray jpeg = [&] {
    QFile f(save(ramps(320, 240), "good.jpg", "JPEG"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  QByteArray scrambled = jpeg;
  // Overwrites every seventh byte from a third of the way in and spares the last two, so the file
  // keeps its length, start and end but has damaged data.
  for (qsizetype i = scrambled.size() / 3; i < scrambled.size() - 2; i += 7)
    scrambled[i] = char(0xFF);
  // The damaged JPEGs fail in decoding, the others by extension, by bitmap contents or because the
  // file is absent. emf and wmf are offered by the dialog's filter and still refused on loading.
  const struct {
    QString path;
    QString error; // the start of the error's text
  } cases[] = {
      {write("coupee.jpg", jpeg.left(jpeg.size() / 2)), "JPEG error #"},
      {write("brouillee.jpg", scrambled), "JPEG error #"},
      {write("COUPEE.JPG", jpeg.left(jpeg.size() / 2)), "JPEG error #"},
      {write("entete.jpg", "\xFF\xD8\xFF\xE0 not a jpeg"), "JPEG error #"},
      {write("dessin.emf", "\x01\x00\x00\x00"), "Unknown picture file extension (.emf)"},
      {write("dessin.wmf", "\xD7\xCD\xC6\x9A"), "Unknown picture file extension (.wmf)"},
      {write("notes.txt", "texte"), "Unknown picture file extension (.txt)"},
      {write("sans-extension", "texte"), "Unknown picture file extension (.)"},
      {write("faux.bmp", "BM this is no bitmap at all"), "Bitmap image is not valid"},
      {dir.filePath("absent.bmp"), "Cannot open file \"" + dir.filePath("absent.bmp") + "\". "},
      {dir.path() + "/.jpg", "Cannot open file \"" + dir.path() + "/.jpg\". "},
  };
  // Puts a ring on the layer, so keeping the layer includes keeping its marks.
  click(30, 30);
  const QImage before = layerPicture();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    dialogs.clear();
    openPicture(c.path);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, ShownKind::Error);
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(c.error)) << dialogs.shown[1].text.toStdString();
    // The name is taken over even when the load fails, so nomfilm does not tell which picture is
    // shown.
    EXPECT_EQ(form1->filmState.nomfilm, c.path);
    EXPECT_TRUE(layerPicture() == before);
    EXPECT_TRUE(form1->film().Button3->isEnabled());
    EXPECT_TRUE(form1->film().Button4->isEnabled());
  }
  // A failed load after a good one keeps the picture shown.
  openPicture(save(ramps(100, 80), "bon.bmp", "BMP"));
  openPicture(dir.filePath("coupee.jpg"));
  EXPECT_EQ(layerPicture().size(), QSize(100, 80));
}

TEST_F(PictureOpeningTest, CancellingTheDialogChangesNothing) {
  click(30, 30);
  const QImage before = layerPicture();
  form1->pictures().comopenimage->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Picture);
  EXPECT_EQ(dialogs.shown[0].file.filter,
            "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"
            "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"
            "|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
  EXPECT_EQ(form1->filmState.nomfilm, filmPath);
  EXPECT_TRUE(layerPicture() == before);
  EXPECT_TRUE(form1->film().Button3->isEnabled());
}

TEST_F(PictureOpeningTest, ThePictureDialogPreviewsTheFileBesideTheList) {
  const QString bitmap = save(ramps(320, 240), "vue.bmp", "BMP");
  const QString damaged = write("faux.bmp", "BM this is no bitmap at all");
  forms::QtDialogs qtDialogs;
  QStringList filters;
  // Starts at a size no pixmap has, so (0, 0) below proves that the damaged file was chosen and
  // left the preview empty.
  QSize previewed, afterDamaged(-1, -1);
  bool besideList = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    answer.stop();
    filters = dialog->nameFilters();
    auto *preview = dialog->findChild<QLabel *>("preview");
    auto *list = dialog->findChild<QListView *>("listView");
    auto *model = dialog->findChild<QFileSystemModel *>();
    // If a widget is missing, the dialog is still accepted below; the test then fails on the sizes
    // instead of hanging.
    if (preview && list && model) {
      // The list fills in the background; a file is clicked once it is listed.
      auto choose = [&](const QString &file) {
        [[maybe_unused]] const bool listed =
            QTest::qWaitFor([&] { return model->index(file).isValid(); });
        // Making the file current stands for the click. The pixmap is read right after, so the
        // preview has to follow at once.
        list->setCurrentIndex(model->index(file));
        return preview->pixmap().size();
      };
      previewed = choose(bitmap);
      afterDamaged = choose(damaged);
      // The splitter holds the side bar and the list.
      const auto *splitter = dialog->findChild<QSplitter *>("splitter");
      besideList = splitter && preview->isVisible() &&
                   preview->geometry().left() > splitter->geometry().right() &&
                   preview->geometry().top() < splitter->geometry().bottom();
    }
    dialog->selectFile(bitmap);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  answer.start(0);
  const auto chosen = qtDialogs.openPicture({film::kPictureFilter, QString(), dir.path()});
  EXPECT_EQ(chosen, std::optional<QString>(bitmap));
  ASSERT_FALSE(filters.isEmpty());
  // Qt separates patterns with spaces, so the semicolons of the filter text are replaced. Its
  // seven pairs of name and pattern give seven filters.
  EXPECT_EQ(filters[0], "All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)");
  EXPECT_EQ(filters.size(), 7);
  EXPECT_EQ(previewed, QSize(160, 120));
  EXPECT_EQ(afterDamaged, QSize(0, 0));
  EXPECT_TRUE(besideList);
}

TEST(PicturePreview, ShowsOnlyRegularPictureFilesWithinBounds) {
  QTemporaryDir dir;
  const QString small = dir.filePath("petit.bmp"), large = dir.filePath("grand.jpg");
  ramps(40, 30).save(small, "BMP");
  ramps(800, 400).save(large, "JPEG");
  const QString fifo = dir.filePath("tube.bmp");
  // Opening a pipe for reading would wait for a writer, so the preview must refuse it without
  // reading, although its name ends in .bmp like a picture's.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const QSize box(160, 160);
  EXPECT_EQ(forms::previewPicture(small, box).size(), QSize(40, 30));
  // Larger pictures shrink to fit, 800 x 400 by 160 / 800 to 160 x 80; the small one above is not
  // enlarged.
  EXPECT_EQ(forms::previewPicture(large, box).size(), QSize(160, 80));
  EXPECT_TRUE(forms::previewPicture(fifo, box).isNull());
  EXPECT_TRUE(forms::previewPicture(dir.filePath("absent.bmp"), box).isNull());
  EXPECT_TRUE(forms::previewPicture(dir.path(), box).isNull());
}

} // namespace
