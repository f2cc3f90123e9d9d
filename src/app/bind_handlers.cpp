// Binds the main window's controls to their handlers, each through the default error handler.
#include "app/tform1.h"

#include "platform/forms/image_box.h"
#include "platform/forms/speed_button.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Each connection names the window as its context object, so Qt drops it when the window is
// destroyed. Handlers without parameters ignore what the signal carries, such as the new text;
// those that need it are called from a lambda.
void TForm1::bindHandlers() {
  connect(etiktitre, &QLineEdit::textChanged, this, guard(&TForm1::onetikchg));
  connect(etiktitre2, &QLineEdit::textChanged, this, guard(&TForm1::onetik2chg));
  // Both tab handlers run from one slot, ontab2change first. Each has its own guarded call, so an
  // error in the first does not keep the second from running.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    forms::runGuarded(dialogs_, [this] { ontab2change(); });
    // Comparing the page, not its number, keeps this right if tabs are reordered. Index -1, sent
    // when no page is left, gives a null page and matches nothing.
    if (PageControl1->widget(index) == TabSheet2)
      forms::runGuarded(dialogs_, [this] { ontab2show(); });
  });
  connect(Image1, &forms::ImageBox::mouseMoved, this, guard(&TForm1::onimage1move));

  connect(Button2, &QPushButton::clicked, this, guard(&TForm1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, guard(&TForm1::Button3Click));
  connect(Button4, &QPushButton::clicked, this, guard(&TForm1::Button4Click));
  connect(Button1, &QPushButton::clicked, this, guard(&TForm1::Button1Click));
  connect(Button6, &QPushButton::clicked, this, guard(&TForm1::Button6Click));

  // The keyboard modifiers are dropped here; the handler gets the buttons and the position in the
  // picture box.
  connect(pic, &forms::ImageBox::mousePressed, this,
          [this](Qt::MouseButtons shift, Qt::KeyboardModifiers, int x, int y) {
            forms::runGuarded(dialogs_, [&] { onpicdown(shift, x, y); });
          });
  connect(comrestart, &QPushButton::clicked, this, guard(&TForm1::comrestartClick));
  connect(comefface, &QToolButton::clicked, this, guard(&TForm1::comeffaceClick));

  connect(pic2, &forms::ImageBox::mousePressed, this,
          [this](Qt::MouseButtons shift, Qt::KeyboardModifiers, int x, int y) {
            forms::runGuarded(dialogs_, [&] { onpic2down(shift, x, y); });
          });
  connect(xgauche, &QToolButton::clicked, this, guard(&TForm1::xgaucheClick));
  connect(xdroit, &QToolButton::clicked, this, guard(&TForm1::xdroitClick));
  connect(yhaut, &QToolButton::clicked, this, guard(&TForm1::yhautClick));
  connect(ybas, &QToolButton::clicked, this, guard(&TForm1::ybasClick));

  connect(comcalc, &QPushButton::clicked, this, guard(&TForm1::comcalcClick));
  connect(comactu, &QPushButton::clicked, this, guard(&TForm1::comactuClick));

  connect(Button7, &QPushButton::clicked, this, guard(&TForm1::Button7Click));
  connect(Button8, &QPushButton::clicked, this, guard(&TForm1::Button8Click));
}
