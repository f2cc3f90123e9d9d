/*
 * Builds the controls of the settings page and fills three labels with the primary screen's size
 * and the colour depth of the window's device context. The constructor only lays out and binds the
 * controls. The labels get their text from propscreen, which the main window calls at creation and
 * the refresh button calls again. The other button hands over to the desktop object.
 */
#include "app/screen_tab.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/gdi/dib.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The warning as stored, blanks at the ends of its lines included.
const char *const kWarning = "  Il peut arriver que certains paramètres \n"
                             "d'affichage (notamment la profondeur de \n"
                             "couleur), nuisent au fonctionnement \n"
                             "correct \n"
                             "du logiciel";

// The window's device context, released when it goes.
struct WindowDC {
  explicit WindowDC(QWidget &w) : window(w), dc(gdi::GetDC(&w)) {}
  ~WindowDC() { gdi::ReleaseDC(&window, dc); }
  // Copying is ruled out because each copy would release the same context again.
  WindowDC(const WindowDC &) = delete;
  WindowDC &operator=(const WindowDC &) = delete;
  QWidget &window;
  gdi::HDC dc;
};

} // namespace

// The product is cut to 16 bits too: 32 bits and 1 plane give 32, but 256 times 256 is 65536 and
// gives 0.
int16_t colourDepth(int bitsPerPixel, int planes) {
  return static_cast<int16_t>(static_cast<int16_t>(bitsPerPixel) * static_cast<int16_t>(planes));
}

ScreenTab::ScreenTab(forms::Dialogs &dialogs, QWidget &window, QWidget *page) : window_(window) {
  GroupBox9 = new QGroupBox(QStringLiteral("Propriétés de l'écran"), page);
  GroupBox9->setGeometry(12, 17, 262, 271);
  QFont groupFont = forms::windowFont();
  groupFont.setPixelSize(13);
  groupFont.setBold(true);
  groupFont.setItalic(true);
  GroupBox9->setFont(groupFont);
  // Plain, whatever the group's font.
  QFont font = forms::windowFont();
  font.setBold(false);
  font.setItalic(false);

  auto screenLabel = [&](int y) {
    auto *l = new QLabel(GroupBox9);
    l->setGeometry(63, y, 150, 13);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    QPalette teal = l->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    l->setPalette(teal);
    return l;
  };
  Label13 = screenLabel(26);
  Label11 = screenLabel(48);
  Label12 = screenLabel(70);

  Memo1 = new QPlainTextEdit(GroupBox9);
  Memo1->setGeometry(23, 97, 222, 65);
  Memo1->setFont(font);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setPlainText(QString::fromUtf8(kWarning));
  QPalette palette = Memo1->palette();
  // Base is the colour behind the text; with the button colour, the read-only memo loses the look
  // of an input field.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  Memo1->setPalette(palette);

  comecran = forms::wrappedButton(GroupBox9, QStringLiteral("Changer les propriétés de l'écran"),
                                  68, 174, 142, 48);
  comecran->setFont(font);
  Button10 = forms::button(GroupBox9, QStringLiteral("Rafraîchir"), 196, 239, 60, 26);
  Button10->setFont(font);

  // The button is also the context object, so the connection ends with it. The lambda holds this,
  // so the ScreenTab must stay alive as long as its buttons can be clicked.
  forms::connectGuarded(comecran, &QPushButton::clicked, comecran, dialogs,
                        [this] { comecranClick(); });
  forms::connectGuarded(Button10, &QPushButton::clicked, Button10, dialogs,
                        [this] { Button10Click(); });
}

void ScreenTab::propscreen() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  // With no primary screen, the size labels show 0 px and no null pointer is followed.
  const QSize size = screen ? screen->geometry().size() : QSize(0, 0);
  const WindowDC dc(window_);
  // caps_ is gdi::GetDeviceCaps unless setDeviceCaps has replaced it. The context stays open until
  // the end of the method, so both reads use the same one.
  const int16_t depth = colourDepth(caps_(dc.dc, gdi::BITSPIXEL), caps_(dc.dc, gdi::PLANES));
  Label11->setText(QStringLiteral("Largeur: %1 px").arg(size.width()));
  Label12->setText(QStringLiteral("Hauteur: %1 px").arg(size.height()));
  Label13->setText(QStringLiteral("Profondeur de couleur: %1 bits").arg(depth));
}

void ScreenTab::Button10Click() {
  propscreen();
}

// Whether the settings started is not reported.
void ScreenTab::comecranClick() {
  desktop_.startDisplaySettings();
}
