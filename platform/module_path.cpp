/*
 * Asks Windows for the running program's own path, retrying with a larger buffer when needed;
 * failure gives an empty string.
 */
#include "platform/module_path.h"

#include <windows.h>

#include "platform/text_from_buffer.h"

namespace zarn {

std::string ExecutablePath() {
  return TextFromBuffer<char>([](char* buffer, DWORD size) {
           return GetModuleFileNameA(nullptr, buffer, size);
         }).value_or(std::string());
}

}  // namespace zarn
