/*
 * Builds the point-erasing window and ties its life to its host and to the global Form2. The
 * constructor lays out the controls, connects them through guarded handlers and attaches the
 * window last; the destructor undoes the attachment. The handlers for listing and deleting work on
 * the grid created here.
 */
#include "views/tform2.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/wrapped_button.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

TForm2 *Form2 = nullptr;

TForm2 *createForm2(views::ErasingHost &host) {
  // The window has no Qt parent, so no parent deletes it; that is left to the code that receives
  // the pointer.
  auto *form = new TForm2(host);
  Form2 = form;
  return form;
}

TForm2::TForm2(views::ErasingHost &host) : QWidget(nullptr, Qt::Window), host_(host) {
  setWindowTitle(QStringLiteral("Effaçage de points"));
  setFont(forms::windowFont());
  // Outer size 230 x 315 at (599, 260) with the usual frame.
  setGeometry(603, 283, 222, 288);

  Button1 = new forms::WrappedButton(QStringLiteral("Fermer cette fenêtre"), this);
  Button1->setGeometry(2, 2, 94, 35);
  Button2 = new forms::WrappedButton(QStringLiteral("Effacer le point sélectionné"), this);
  Button2->setGeometry(2, 42, 92, 36);
  Label2 = new QLabel(QStringLiteral("x:"), this);
  Label2->move(6, 95);
  Label1 = new QLabel(QStringLiteral("Valeur"), this);
  Label1->setGeometry(34, 96, 60, 13);
  // Three columns: the point's label, x and y. The 600 rows must agree with the count clearPoints
  // restores.
  grillpt = new forms::StringGrid(this, 3, 600, 32);
  grillpt->setGeometry(97, 2, 121, 278);
  grillpt->setFont(forms::windowFont(QStringLiteral("Liberation Sans Narrow")));
  const bool blocked = grillpt->blockSignals(true);
  grillpt->setCurrent(1, 1);
  grillpt->blockSignals(blocked);

  forms::Dialogs &d = host_.dialogs();
  forms::connectGuarded(Button1, &QPushButton::clicked, this, d, [this] { Button1Click(); });
  forms::connectGuarded(Button2, &QPushButton::clicked, this, d, [this] { Button2Click(); });
  forms::connectGuarded(grillpt, &forms::StringGrid::cellSelected, this, d,
                        [this] { grillptClick(); });
  // Attached once the grid exists, because the host can call listPoint and clearPoints through
  // this pointer.
  host_.attach(this);
}

TForm2::~TForm2() {
  host_.attach(nullptr);
  // A later createForm2 may have put another window in Form2; that one must stay.
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::closeEvent(QCloseEvent *event) {
  forms::runGuarded(host_.dialogs(), [this] { onform2close(); });
  event->accept();
}
