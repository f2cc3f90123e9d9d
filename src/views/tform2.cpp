#include "views/tform2.h"

#include "app/tform1.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/wrapped_button.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

TForm2 *Form2 = nullptr;

TForm2 *createForm2(TForm1 &form1) {
  auto *form = new TForm2(form1);
  Form2 = form;
  return form;
}

TForm2::TForm2(TForm1 &form1) : QWidget(nullptr, Qt::Window), form1_(form1) {
  setWindowTitle(QStringLiteral("Effaçage de points"));
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  setFont(f);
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
  grillpt = new forms::StringGrid(this, 3, 600, 32);
  grillpt->setGeometry(97, 2, 121, 278);
  QFont gf(QStringLiteral("Liberation Sans Narrow"));
  gf.setPixelSize(11);
  grillpt->setFont(gf);
  const bool blocked = grillpt->blockSignals(true);
  grillpt->setCurrent(1, 1);
  grillpt->blockSignals(blocked);

  connect(Button1, &QPushButton::clicked, this,
          [this] { forms::runGuarded(form1_.dialogs(), [this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { forms::runGuarded(form1_.dialogs(), [this] { Button2Click(); }); });
  connect(grillpt, &forms::StringGrid::cellSelected, this,
          [this] { forms::runGuarded(form1_.dialogs(), [this] { grillptClick(); }); });
}

void TForm2::closeEvent(QCloseEvent *event) {
  forms::runGuarded(form1_.dialogs(), [this] { onform2close(); });
  event->accept();
}
