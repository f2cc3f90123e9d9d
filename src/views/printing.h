#pragma once
// Printing: the marking layer under its title ("Imprimer la trajectoire" on the film tab and on
// the trajectory tab), and the chart under its title ("Imprimer" on the chart tab), each a
// one-page job on the printer chosen in the print dialog.
#include "platform/forms/dialogs.h"
#include "platform/forms/printer.h"

#include <QColor>
#include <QImage>

class QChartView;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace forms {
class ImageBox;
}

namespace views {

// The picture with the pixels of the transparent colour made fully transparent.
QImage withoutColour(const QImage &picture, QColor transparent);

// The title at (10, 10) in the canvas's font, then the layer's picture stretched into target,
// its transparent colour left out.
void drawTrajectoryPage(QPainter &canvas, const QString &title, const forms::ImageBox &layer,
                        const QRect &target);

class Printing {
public:
  struct Context {
    forms::Dialogs &dialogs;
    const forms::ImageBox &pic; // the marking layer
    const QLineEdit &etiktitre; // the trajectory title
    QChartView &Chart1;
  };
  // Builds "Imprimer la trajectoire" in the film tab's commandColumn and in the trajectory
  // tab's trajectoryGroup, "Imprimer" and its title box in the chart's chartGroup, and binds
  // them.
  Printing(Context context, QWidget *commandColumn, QWidget *trajectoryGroup, QWidget *chartGroup);

  void Button5Click();
  void comprintClick();

  QPushButton *Button9 = nullptr;
  QPushButton *Button5 = nullptr;
  QPushButton *comprint = nullptr;
  QLineEdit *graftitre = nullptr;

  forms::Printer printer;
  forms::PrintDialog printdial;

private:
  Context c_;
};

} // namespace views
