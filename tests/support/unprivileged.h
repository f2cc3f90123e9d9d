#pragma once
// Permission checks that hold for root too: run as root, the checks go to a child process that
// runs as "nobody", and its failures fail the test.
#include <QString>
#include <functional>

namespace support {

// Runs body as it is when the tests are not root; as root, opens dir to everyone and runs body
// in a child process as "nobody".
void withoutPrivileges(const QString &dir, const std::function<void()> &body);

} // namespace support
