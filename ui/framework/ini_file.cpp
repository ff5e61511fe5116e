/*
 * Reads and writes settings through the Windows profile functions, with a strict integer parser on
 * top. Typed reads build on each other: ReadBool calls ReadInteger, which parses what ReadString
 * returns. Typed writes turn the value into text and go through WriteString. No values are cached
 * between calls.
 */
#include "ui/framework/ini_file.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/win32_error.h"

namespace zarn {

std::optional<int> ParseIniInteger(const std::string& text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const bool hex = text.size() >= at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
  if (hex) at += 2;
  // Nothing is left after the sign or prefix, as in "-" or "0x".
  if (at == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    // Decimal 4294967295 passes here and fails the range test below.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // Eight hex digits are the 32 bits of the number, sign included.
  const std::int64_t magnitude =
      hex ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value)) : static_cast<std::int64_t>(value);
  // Negated in 64 bits because the lowest 32-bit number has no positive counterpart: "0x80000000"
  // gives -2147483648, while "-0x80000000" becomes 2147483648 and is refused. "0xFFFFFFFF" gives
  // -1.
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
  return static_cast<int>(signedValue);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  std::vector<char> buffer(2048);
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                                buffer.data(), static_cast<DWORD>(buffer.size()),
                                                FFileName.c_str());
  // The returned length leaves out the terminating null, so at most 2047 characters come back.
  return std::string(buffer.data(), length);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  const std::string text = ReadString(section, key, "");
  if (text.empty()) return defaultValue;
  // Text such as "12ab" gives the default, not the 12 it starts with.
  return ParseIniInteger(text).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  // "2" reads as true, but "yes" is no integer and gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), FFileName.c_str())) {
    RaiseLastIoError();
  }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  // A null value makes the profile function remove the key; an empty string would keep the key
  // without a value.
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, FFileName.c_str())) {
    RaiseLastIoError();
  }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace zarn
