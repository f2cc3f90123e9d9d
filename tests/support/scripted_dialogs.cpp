/*
 * Turns each kind of box into the short word that ScriptedDialogs::log() puts before its text, as
 * in "error:..."; a value outside the enumerators gives a null string.
 */
#include "support/scripted_dialogs.h"

QString kindName(ShownKind kind) {
  switch (kind) {
  case ShownKind::Message:
    return "message";
  case ShownKind::Error:
    return "error";
  case ShownKind::Open:
    return "open";
  case ShownKind::Save:
    return "save";
  case ShownKind::Picture:
    return "picture";
  case ShownKind::Print:
    return "print";
  case ShownKind::Beep:
    return "beep";
  case ShownKind::VideoFormat:
    return "format";
  case ShownKind::VideoSource:
    return "source";
  case ShownKind::VideoCompression:
    return "compression";
  }
  return {};
}
