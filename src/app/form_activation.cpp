/*
 * Follows Qt's focus window changes, remembers in active_ which of the program's forms was focused
 * last, and runs a callback when the main form takes over.
 */
#include "app/form_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

FormActivation::FormActivation(QWidget &mainForm, std::function<bool(const QWindow *)> otherForm,
                               std::function<void()> activated)
    : QObject(&mainForm), mainForm_(mainForm), otherForm_(std::move(otherForm)),
      activated_(std::move(activated)) {
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow *now) { focusMoved(now); });
}

void FormActivation::focusMoved(QWindow *now) {
  if (!now) return; // the program lost the focus: its active form stays
  if (now == mainForm_.windowHandle()) {
    // active_ is updated before the callback runs, so a repeated focus notice for the main form
    // during it starts nothing again.
    const bool changed = active_ != Active::Main;
    active_ = Active::Main;
    if (changed) activated_();
  } else if (otherForm_(now)) {
    active_ = Active::Other;
  }
}
