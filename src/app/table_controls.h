#pragma once
// The boxes, sign buttons and chart check boxes that the table fill reads and writes.
#include "analysis/kinematics.h"

class TForm1;

// They belong to the trajectory view and the chart, looked up at each call.
class WindowTableControls : public analysis::TableControls {
public:
  explicit WindowTableControls(TForm1 &form) : form_(form) {}
  QString tautxt() const override;
  void setTautxt(const QString &text) override;
  QString longetalontxt() const override;
  QString xdroitCaption() const override;
  QString ybasCaption() const override;
  void setCheckCaption(int k, const QString &text) override;

private:
  TForm1 &form_;
};
