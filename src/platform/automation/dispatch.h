#pragma once
// The object side of late binding: what a server's objects offer.
#include "platform/automation/variant.h"

#include <initializer_list>

namespace automation {

class Dispatch {
public:
  virtual ~Dispatch() = default;
  // The member's number, or -1 when the object has no member of that name.
  virtual int memberId(const QString &name) const = 0;
  // Calls the member; a property put has its value last. Failures raise rtl::EOleSysError.
  virtual Variant invoke(int member, CallKind kind, const std::vector<Variant> &args) = 0;
};

// The place of name among names, compared without regard to case; -1 when absent.
int findMember(const QString &name, std::initializer_list<const char *> names);

} // namespace automation
