/*
 * Reads a variant strictly by the kind it holds and passes late-bound calls on to the object it
 * refers to. Conversions to a plain value raise a type mismatch rather than parse text or round. A
 * call has the target turn the member name into an id, then invokes that id; findMember gives a
 * name's position in a list, or -1.
 */
#include "platform/automation/variant.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/ole_errors.h"
#include "platform/rtl/errors.h"

#include <cmath>
#include <limits>

namespace automation {

// A null reference leaves the variant Empty, so it does not report Type::Object.
Variant::Variant(DispatchRef object) {
  if (object) value_ = std::move(object);
}

bool Variant::toBool() const {
  switch (type()) {
  case Type::Boolean:
    return std::get<bool>(value_);
  case Type::Integer:
    return std::get<int>(value_) != 0;
  case Type::Number:
    return std::get<double>(value_) != 0;
  default:
    raiseError(DISP_E_TYPEMISMATCH);
  }
}

int Variant::toInt() const {
  if (type() == Type::Integer) return std::get<int>(value_);
  if (type() == Type::Number) {
    const double v = std::get<double>(value_);
    // Tested before the cast, since casting an out-of-range double to int is undefined. 3.0 gives
    // 3; 3.5 and 3e9 raise, and NaN fails the equality.
    if (std::nearbyint(v) == v && v >= std::numeric_limits<int>::min() &&
        v <= std::numeric_limits<int>::max())
      return static_cast<int>(v);
  }
  raiseError(DISP_E_TYPEMISMATCH);
}

double Variant::toNumber() const {
  if (type() == Type::Integer) return std::get<int>(value_);
  if (type() == Type::Number) return std::get<double>(value_);
  raiseError(DISP_E_TYPEMISMATCH);
}

QString Variant::toText() const {
  if (type() == Type::Text) return std::get<QString>(value_);
  if (type() == Type::Empty) return {};
  raiseError(DISP_E_TYPEMISMATCH);
}

DispatchRef Variant::object() const {
  return type() == Type::Object ? std::get<DispatchRef>(value_) : DispatchRef();
}

Variant Variant::invoke(const QString &name, CallKind kind,
                        const std::vector<Variant> &args) const {
  const DispatchRef target = object();
  // Also reached for a variant of another kind, as object() then gives null.
  if (!target) throw rtl::EOleError("Variant does not reference an automation object");
  const int id = target->memberId(name);
  if (id < 0) raiseError(DISP_E_UNKNOWNNAME);
  return target->invoke(id, kind, args);
}

int findMember(const QString &name, std::initializer_list<const char *> names) {
  int index = 0;
  for (const char *candidate : names) {
    if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) return index;
    ++index;
  }
  return -1;
}

} // namespace automation
