/*
 * Turns automation failure codes into exceptions that carry both the code and a readable text.
 * raiseError gets its text from errorText, which falls back to the code in hexadecimal.
 */
#include "platform/automation/ole_errors.h"

#include "platform/rtl/errors.h"

#include <cstdio>

namespace automation {

std::string errorText(std::uint32_t code) {
  switch (code) {
  case E_FAIL_CODE:
    return "Unspecified error";
  case CO_E_NOTINITIALIZED:
    return "CoInitialize has not been called.";
  case CO_E_CLASSSTRING:
    return "Invalid class string";
  case DISP_E_MEMBERNOTFOUND:
    return "Member not found.";
  case DISP_E_TYPEMISMATCH:
    return "Type mismatch.";
  case DISP_E_UNKNOWNNAME:
    return "Unknown name.";
  case DISP_E_BADPARAMCOUNT:
    return "Invalid number of parameters.";
  case RPC_E_DISCONNECTED:
    return "The object invoked has disconnected from its clients.";
  default:
    break;
  }
  // The longest result is 10 characters of prefix, 8 digits and the terminator, 19 bytes in all;
  // 0x800A03EC gives "OLE error 800A03EC".
  char text[32];
  std::snprintf(text, sizeof text, "OLE error %.8X", static_cast<unsigned>(code));
  return text;
}

void raiseError(std::uint32_t code) {
  throw rtl::EOleSysError(errorText(code), code);
}

} // namespace automation
