/*
 * Passes the table fill's reads and writes straight on to the main window's widgets, keeping no
 * copy of their texts.
 */
#include "app/table_controls.h"

#include "app/tform1.h"
#include "platform/forms/speed_button.h"

#include <QCheckBox>
#include <QLineEdit>

QString WindowTableControls::tautxt() const {
  return form_.trajectory().tautxt->text();
}

void WindowTableControls::setTautxt(const QString &text) {
  form_.trajectory().tautxt->setText(text);
}

QString WindowTableControls::longetalontxt() const {
  return form_.trajectory().longetalontxt->text();
}

QString WindowTableControls::xdroitCaption() const {
  return form_.trajectory().xdroit->caption();
}

QString WindowTableControls::ybasCaption() const {
  return form_.trajectory().ybas->caption();
}

// The chart is built after this object, so this may be called only once chart_ exists; k must be a
// valid index of ch.
void WindowTableControls::setCheckCaption(int k, const QString &text) {
  form_.chart().ch[k]->setText(text);
}
