#pragma once
// The text of the error that a call raises, or "no error".
#include "platform/rtl/errors.h"

#include <string>

template <class F> std::string errorText(F &&f) {
  try {
    f();
  } catch (const rtl::Exception &e) {
    return e.message();
  }
  return "no error";
}
