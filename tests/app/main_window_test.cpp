/*
 * Drives the main window and the erasing window through a shared fixture that holds both, along
 * with a dialogs object recording the message boxes shown. The tests cover the start state, the
 * mirrored title boxes, errors thrown inside handlers, the lifetime of the two windows and the tab
 * order. The globals Form1 and Form2 are tied to that lifetime: each points to its window while it
 * exists and is null once the fixture's pointer is reset.
 */
#include "app/application.h"
#include "platform/forms/error_handler.h"
#include "platform/forms/image_box.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"
#include "platform/rtl/errors.h"
#include "support/main_window_fixture.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

TEST_F(MainWindowTest, StartsInItsStartState) {
  EXPECT_EQ(form1->windowTitle(), QString::fromUtf8("Enregistrement de mouvement"));
  const QStringList expected = {"Traiter un film", "Trajectoire", "Tableau de valeurs",
                                "Graphique",       "Réglages",    "Acquisition d'un film"};
  ASSERT_EQ(form1->PageControl1->count(), expected.size());
  for (int i = 0; i < expected.size(); ++i)
    EXPECT_EQ(form1->PageControl1->tabText(i), expected[i]) << i;
  EXPECT_EQ(form1->PageControl1->currentIndex(), 0);
  EXPECT_EQ(form1->bar->panelText(0), "Fichier");
  EXPECT_EQ(form1->bar->panelText(1), "Image n:");
  EXPECT_FALSE(form1->film().Button3->isEnabled());
  EXPECT_FALSE(form1->film().Button4->isEnabled());
  EXPECT_TRUE(form1->etiktitre->text().isEmpty());
  EXPECT_TRUE(form1->etiktitre2->text().isEmpty());
  EXPECT_FALSE(form2->isVisible());
  EXPECT_EQ(form2->windowTitle(), QString::fromUtf8("Effaçage de points"));
  EXPECT_EQ(Form1, form1.get());
  EXPECT_EQ(Form2, form2.get());
  EXPECT_TRUE(form1->dossierprog.endsWith('/'));
}

TEST_F(MainWindowTest, StartsCentredOnTheDesktop) {
  // The window's outer size is 826 x 604.
  const QRect desktop = QGuiApplication::primaryScreen()->geometry();
  // On a 1920 x 1080 screen at the origin this gives (547, 238). Adding the desktop's own origin
  // matters when the primary screen doesn't start at (0, 0).
  EXPECT_EQ(form1->pos(), QPoint(desktop.x() + (desktop.width() - 826) / 2,
                                 desktop.y() + (desktop.height() - 604) / 2));
}

TEST_F(MainWindowTest, TitleBoxesMirrorEachOtherWithOneCopyPerEdit) {
  // Each box copies its text to the other, so a copy that came back as a fresh change would raise
  // these counts above one per edit.
  QSignalSpy first(form1->etiktitre, &QLineEdit::textChanged);
  QSignalSpy second(form1->etiktitre2, &QLineEdit::textChanged);

  form1->etiktitre2->setFocus();
  QTest::keyClick(form1->etiktitre2, Qt::Key_A);
  EXPECT_EQ(form1->etiktitre->text(), "a");
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(second.count(), 1);

  // This edit goes the other way and is made by the program, not the keyboard; textChanged fires
  // for both kinds.
  form1->etiktitre->setText("Chute libre");
  EXPECT_EQ(form1->etiktitre2->text(), "Chute libre");
  EXPECT_EQ(first.count(), 2);
  EXPECT_EQ(second.count(), 2);
}

TEST(ProgramFolder, EndsWithTheSeparator) {
  const struct {
    const char *path, *folder;
  } cases[] = {
      {"/usr/local/bin/traitement-video", "/usr/local/bin/"},
      {"/traitement-video", "/"},
      {"/home/prof/outils/tv", "/home/prof/outils/"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(programFolder(c.path), c.folder) << c.path;
}

TEST_F(MainWindowTest, AnExceptionFromAHandlerReachesTheErrorBoxAndTheProgramGoesOn) {
  auto *probe = new QPushButton(form1.get());
  int after = 0;
  QObject::connect(probe, &QPushButton::clicked, form1.get(), [&] {
    // runGuarded has to catch the exception, show it and return normally. The increment after it
    // proves the return, and the second click proves that the handler still works after an error.
    forms::runGuarded(
        dialogs, [] { throw rtl::EConvertError("'abc' is not a valid floating point value"); });
    ++after;
  });
  probe->click();
  probe->click();
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Error);
  EXPECT_EQ(dialogs.shown[0].text, "'abc' is not a valid floating point value");
  EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf8("Traitement vidéo"));
  EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Error);
  EXPECT_EQ(after, 2);
}

TEST_F(MainWindowTest, ClosingTheErasingWindowKeepsTheProgramClosingTheMainWindowEndsIt) {
  QSignalSpy ended(form1.get(), &TForm1::closed);
  form1->show();
  form2->show();
  // Closing the erasing window only hides it: the object survives, so it can be shown again below,
  // and the main window does not emit closed.
  form2->close();
  EXPECT_FALSE(form2->isVisible());
  EXPECT_TRUE(form1->isVisible());
  EXPECT_EQ(ended.count(), 0);

  // The erasing window is open again at this point, so the main window's closing must end the
  // program without waiting for it.
  form2->show();
  form1->close();
  EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindowTest, EachWindowClearsItsGlobalAndTheMainWindowGoesOnWithoutTheErasingWindow) {
  form1->show();
  // Destroys the window instead of closing it, so code that reaches it through Form2 finds a null
  // pointer from here on.
  form2.reset();
  EXPECT_EQ(Form2, nullptr);
  // Marking, restarting and showing the erasing window no longer reach it.
  QTest::mouseClick(form1->marking().pic, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(form1->st.nbpt, 1);
  form1->marking().comrestart->click();
  form1->erasing().comefface->click();
  // The count went from 0 to 1 with the click and is back to 0, so marking and restarting both did
  // their work without the second window.
  EXPECT_EQ(form1->st.nbpt, 0);
  EXPECT_TRUE(dialogs.shown.empty());
  form1.reset();
  EXPECT_EQ(Form1, nullptr);
}

TEST_F(MainWindowTest, TabGoesDownTheCommandColumnOfTheFilmTab) {
  QWidget *const print = form1->printing().Button9;
  // Lists the expected stops from top to bottom. The controls belong to several objects of the
  // main window, so their order depends on how these are chained together, not on one of them
  // alone.
  const std::vector<QWidget *> column = {form1->film().Button2,
                                         form1->film().Button3,
                                         form1->film().Button4,
                                         form1->pictures().comopenimage,
                                         form1->film().Button1,
                                         form1->film().Button6,
                                         form1->marking().comrestart,
                                         form1->erasing().comefface,
                                         form1->marking().cometalon,
                                         print,
                                         form1->etiktitre2};
  for (std::size_t i = 0; i + 1 < column.size(); ++i) {
    QWidget *next = column[i]->nextInFocusChain();
    // The focus chain also holds widgets that can't take focus; they are skipped to find the stop
    // that the Tab key would reach.
    while (next->focusPolicy() == Qt::NoFocus)
      next = next->nextInFocusChain();
    EXPECT_EQ(next, column[i + 1]) << i;
  }
}
