/*
 * Queues the answer before clicking the delete button, because the confirmation is answered during
 * that click; a test then counts the boxes shown with the exact confirmation text and checks that
 * neither selection marker is hidden.
 */
#pragma once
// The marking window with the point-erasing window, and helpers to delete a point.
#include "marking_fixture.h"

#include <QPushButton>

inline const QString kConfirm =
    QString::fromUtf8("Voulez-vous vraiment supprimer le point sélectionné?");

class PointErasingTest : public MarkingTest {
protected:
  void erase(forms::MsgResult answer = forms::MsgResult::OK) {
    dialogs.boxAnswers.push_back(answer);
    QTest::mouseClick(form2->Button2, Qt::LeftButton);
  }
  int confirmations() {
    int n = 0;
    for (const ShownBox &b : dialogs.shown)
      if (b.kind == ShownKind::Message && b.text == kConfirm) ++n;
    return n;
  }
  bool markersShown() {
    return !form1->marking().cercle->isHidden() && !form1->marking().rectangle->isHidden();
  }
};
