#pragma once
// A real main window and point-erasing window, built as the program builds them, with the
// scripted dialog seam.
#include "app/tform1.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"
#include "views/tform2.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    form1.reset(createForm1(dialogs, QCoreApplication::applicationFilePath()));
    form2.reset(createForm2(form1->erasing()));
  }
  void TearDown() override {
    form2.reset();
    form1.reset();
  }

  ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
};
