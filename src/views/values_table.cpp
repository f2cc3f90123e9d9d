// The "Tableau de valeurs" tab: the table fill, then the chart refresh.
#include "analysis/kinematics.h"
#include "app/tform1.h"
#include "platform/forms/speed_button.h"
#include "views/grid_cells.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The main window's boxes, sign buttons and chart check boxes as the fill sees them.
class WindowControls : public analysis::TableControls {
public:
  explicit WindowControls(TForm1 &form) : form_(form) {}
  QString tautxt() const override { return form_.tautxt->text(); }
  void setTautxt(const QString &text) override { form_.tautxt->setText(text); }
  QString longetalontxt() const override { return form_.longetalontxt->text(); }
  QString xdroitCaption() const override { return form_.xdroit->caption(); }
  QString ybasCaption() const override { return form_.ybas->caption(); }
  void setCheckCaption(int k, const QString &text) override { form_.ch[k]->setText(text); }

private:
  TForm1 &form_;
};

} // namespace

void TForm1::comcalcClick() {
  views::GridCells cells(*gril);
  WindowControls controls(*this);
  if (analysis::fillTable(st, cells, controls) == analysis::FillResult::ZeroTimeStep)
    dialogs_.messageBox(QString::fromUtf8(analysis::kZeroTimeStepText),
                        QString::fromUtf8(analysis::kZeroTimeStepCaption), forms::MsgIcon::Warning,
                        forms::MsgButtons::OK);
  scancol();
  graf();
}
