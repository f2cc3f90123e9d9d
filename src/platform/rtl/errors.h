#pragma once
// Error classes raised by the program; their text is what the error box shows.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string &message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// A text that is not a number of the expected form.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A number too large for its type.
class EOverflow : public Exception {
public:
  using Exception::Exception;
};

// A file error, with the run-time's code (2, 3, 5, 100, 101, ... or a system code).
class EInOutError : public Exception {
public:
  EInOutError(int code, const std::string &message) : Exception(message), errorCode(code) {}
  int errorCode;
};

// An automation error.
class EOleError : public Exception {
public:
  using Exception::Exception;
};

// An automation error with the system's failure code.
class EOleSysError : public EOleError {
public:
  EOleSysError(const std::string &message, std::uint32_t code)
      : EOleError(message), errorCode(code) {}
  std::uint32_t errorCode;
};

} // namespace rtl
