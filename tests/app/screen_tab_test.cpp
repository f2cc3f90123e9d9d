/*
 * Checks the screen group of the main window: three labels with colour depth and size, a fixed
 * warning text and two buttons. One button starts a display settings program and the other reads
 * the depth again, and the tests show that only the second changes the label. Where needed, the
 * device query and the desktop are replaced by fakes, so the depth and the programs found are
 * under the test's control. The conversion of bits and planes into a depth is tested alone at the
 * end.
 */
#include "app/screen_tab.h"
#include "platform/gdi/dib.h"
#include "platform_desktop/fake_desktop.h"
#include "support/main_window_fixture.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

TEST_F(MainWindowTest, TheScreenLabelsShowThePrimaryScreenDepthFirst) {
  ScreenTab &tab = form1->screen();
  EXPECT_EQ(tab.GroupBox9->parentWidget(), form1->TabSheet4);
  EXPECT_EQ(tab.GroupBox9->title(), QString::fromUtf8("Propriétés de l'écran"));
  EXPECT_EQ(tab.GroupBox9->geometry(), QRect(12, 17, 262, 271));
  EXPECT_TRUE(tab.GroupBox9->font().bold() && tab.GroupBox9->font().italic());
  // The expected values come from the screen the test runs on, so no particular size or depth is
  // assumed.
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const int depth = QGuiApplication::primaryScreen()->depth();
  // Top to bottom: depth, width, height.
  const struct {
    QLabel *label;
    QString text;
    int top;
  } labels[] = {
      {tab.Label13, QString("Profondeur de couleur: %1 bits").arg(depth), 26},
      {tab.Label11, QString("Largeur: %1 px").arg(screen.width()), 48},
      {tab.Label12, QString("Hauteur: %1 px").arg(screen.height()), 70},
  };
  for (const auto &l : labels) {
    EXPECT_EQ(l.label->text(), l.text);
    EXPECT_EQ(l.label->geometry(), QRect(63, l.top, 150, 13));
    EXPECT_EQ(l.label->parentWidget(), tab.GroupBox9);
    EXPECT_EQ(l.label->palette().color(QPalette::WindowText), QColor(0, 128, 128));
    EXPECT_TRUE(l.label->alignment() & Qt::AlignHCenter);
    // The group's bold italic does not reach its controls.
    EXPECT_FALSE(l.label->font().bold() || l.label->font().italic());
  }
  EXPECT_EQ(tab.comecran->text(), QString::fromUtf8("Changer les propriétés de l'écran"));
  EXPECT_EQ(tab.comecran->geometry(), QRect(68, 174, 142, 48));
  EXPECT_EQ(tab.Button10->text(), QString::fromUtf8("Rafraîchir"));
  EXPECT_EQ(tab.Button10->geometry(), QRect(196, 239, 60, 26));
  // Reading the depth needs a device context, and a count of zero shows that each one opened was
  // released.
  EXPECT_EQ(gdi::openDeviceContexts(), 0);
}

TEST_F(MainWindowTest, TheWarningHoldsItsFiveLinesAsStored) {
  const QPlainTextEdit *memo = form1->screen().Memo1;
  // The blanks at the line ends and the two at the start belong to the stored text. Wrapping to
  // the widget's width doesn't disturb the comparison, as toPlainText returns only real line
  // breaks.
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("  Il peut arriver que certains paramètres \n"
                                                   "d'affichage (notamment la profondeur de \n"
                                                   "couleur), nuisent au fonctionnement \n"
                                                   "correct \n"
                                                   "du logiciel"));
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->geometry(), QRect(23, 97, 222, 65));
  // The text area takes the button colour, so it blends into the group instead of looking like an
  // input field.
  EXPECT_EQ(memo->palette().color(QPalette::Base), memo->palette().color(QPalette::Button));
  EXPECT_FALSE(memo->font().bold() || memo->font().italic());
}

TEST_F(MainWindowTest, TheDepthChangesOnlyOnRefresh) {
  ScreenTab &tab = form1->screen();
  const QString before = tab.Label13->text();
  // The fake query captures this by reference, so assigning to it later acts as a change of the
  // screen's depth between two refreshes.
  int bits = 16;
  std::vector<gdi::HDC> asked;
  tab.setDeviceCaps([&](gdi::HDC dc, int index) {
    asked.push_back(dc);
    return index == gdi::BITSPIXEL ? bits : index == gdi::PLANES ? 1 : 0;
  });
  FakeDesktop fake;
  fake.addProgram("arandr");
  // Must come before the click, which would otherwise go to the real desktop.
  tab.setDesktop(fake.desktop());

  tab.comecran->click();
  ASSERT_EQ(fake.launcher->started.size(), 1u);
  EXPECT_TRUE(fake.launcher->started[0].program.endsWith("/arandr"));
  // Starting the settings program must not touch the label, because the depth can't have changed
  // yet.
  EXPECT_EQ(tab.Label13->text(), before);

  tab.Button10->click();
  EXPECT_EQ(tab.Label13->text(), "Profondeur de couleur: 16 bits");
  // One refresh makes two queries, since the depth is a product of bits and planes: 16 x 1 here.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0], nullptr);
  EXPECT_EQ(gdi::openDeviceContexts(), 0);

  bits = 4;
  // Calling the form's handler directly must have the same effect as clicking the button.
  form1->Button10Click();
  EXPECT_EQ(tab.Label13->text(), "Profondeur de couleur: 4 bits");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, NoDisplaySettingsProgramIsNotReported) {
  // No program is added to this fake, so the search finds nothing; the click then ends silently,
  // without a start or an error box.
  FakeDesktop fake;
  form1->screen().setDesktop(fake.desktop());
  form1->comecranClick();
  EXPECT_TRUE(fake.launcher->started.empty());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ColourDepth, IsTheProductAsASixteenBitSignedValue) {
  // The product is kept to 16 bits with a sign: 256 x 128 = 32768 becomes -32768, 256 x 256 =
  // 65536 becomes 0, and 200 x 200 = 40000 becomes 40000 - 65536 = -25536.
  const struct {
    int bits, planes, depth;
  } cases[] = {{32, 1, 32},        {24, 1, 24},   {16, 1, 16},       {4, 4, 16},
               {256, 128, -32768}, {256, 256, 0}, {200, 200, -25536}};
  for (const auto &c : cases)
    EXPECT_EQ(colourDepth(c.bits, c.planes), c.depth) << c.bits << " x " << c.planes;
}

} // namespace
