#pragma once

#include <string>

namespace zarn {

// printf-style formatting into a byte string; %s takes const char*.
std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace zarn
