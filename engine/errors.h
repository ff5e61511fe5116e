#pragma once

#include <stdexcept>
#include <string>

namespace zarn {

// The failures the user is told about: a message text, shown in the error box.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file could not be opened or written; the message is the system's own.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace zarn
