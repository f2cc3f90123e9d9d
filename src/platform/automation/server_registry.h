#pragma once
// Automation servers by program identifier, and object creation from an identifier.
#include "platform/automation/variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace automation {

class ServerRegistry {
public:
  // Makes a new object of the server; may raise the automation errors.
  using Factory = std::function<DispatchRef()>;

  // Registers the server for the identifier (compared without regard to case), in place of
  // any server registered for it before.
  void add(const QString &progId, Factory factory);
  void remove(const QString &progId);

  // A new object of the server registered for the identifier. Raises "Invalid class string"
  // when none is, and "CoInitialize has not been called." on a thread without ThreadInit.
  Variant create(const QString &progId) const;

private:
  struct Entry {
    QString progId;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

} // namespace automation
