/*
 * Maps program identifiers to factories and makes server objects through them. All lookups share
 * sameId, so an identifier is matched without regard to case when added, removed or created.
 */
#include "platform/automation/server_registry.h"

#include "platform/automation/ole_errors.h"
#include "platform/automation/thread_init.h"

#include <algorithm>

namespace automation {

namespace {
bool sameId(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

void ServerRegistry::add(const QString &progId, Factory factory) {
  // Removing first keeps at most one entry per identifier, even when the new spelling differs in
  // case.
  remove(progId);
  entries_.push_back({progId, std::move(factory)});
}

void ServerRegistry::remove(const QString &progId) {
  std::erase_if(entries_, [&](const Entry &e) { return sameId(e.progId, progId); });
}

Variant ServerRegistry::create(const QString &progId) const {
  if (!threadInitialized()) raiseError(CO_E_NOTINITIALIZED);
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry &e) { return sameId(e.progId, progId); });
  if (found == entries_.end()) raiseError(CO_E_CLASSSTRING);
  DispatchRef object = found->factory();
  // A factory may also fail by returning an empty reference; callers get an error instead of an
  // empty object.
  if (!object) raiseError(E_FAIL_CODE);
  return Variant(std::move(object));
}

} // namespace automation
