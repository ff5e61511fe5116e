/*
 * Converts text between UTF-16 and the ANSI or a given code page, and cuts or decodes it for
 * display. The code page conversions call the system twice, once for the length and once to fill a
 * string of that size, and return an empty string for empty input, input longer than an int can
 * count, or a failed call. FirstCharNotInAnsi finds the character that WideToAnsi would replace,
 * and the task text pair only changes the character type around the engine's own conversion.
 */
#include "platform/ansi_text.h"

#include <windows.h>

#include <climits>
#include <cwctype>

#include "engine/format.h"
#include "engine/task_text.h"

namespace zarn {

std::string WideToAnsi(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // No best fit: a character the code page lacks becomes its default
  // character rather than a look-alike ("é" is not "e").
  constexpr DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int size =
      WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

namespace {

bool AnsiHolds(std::wstring_view text) {
  BOOL usedDefault = FALSE;
  // Asks for the size alone; usedDefault still tells whether some character would be replaced.
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, &usedDefault);
  return size > 0 && !usedDefault;
}

}  // namespace

std::optional<std::size_t> FirstCharNotInAnsi(std::wstring_view text) {
  // One call settles the usual case of a text that fits; the walk character by character runs only
  // when there is an offender to find.
  if (text.empty() || text.size() > INT_MAX || AnsiHolds(text)) return std::nullopt;
  for (std::size_t at = 0; at < text.size();) {
    // A surrogate pair is one character.
    const std::size_t length = IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() ? 2 : 1;
    if (!AnsiHolds(text.substr(at, length))) return at;
    at += length;
  }
  return std::nullopt;
}

std::wstring CodePageToWide(std::string_view text, std::uint32_t codePage) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  // With an explicit size the system adds no terminating NUL, so length is exactly the text's.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::wstring AnsiToWide(std::string_view text) { return CodePageToWide(text, CP_ACP); }

// The flags stay 0, unlike in WideToAnsi, because some code pages, UTF-8 among them, reject
// WC_NO_BEST_FIT_CHARS. Look-alike characters are therefore possible here.
std::string WideToCodePage(std::wstring_view text, std::uint32_t codePage) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::string CutAnsiText(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  while (end < maxBytes) {
    // With maxBytes 3, a text of two double-byte characters is cut to 2 bytes: the second
    // character would end at 4.
    const std::size_t next = end + (IsDBCSLeadByte(static_cast<BYTE>(text[end])) ? 2 : 1);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::wstring WideOfLogLine(std::string_view line) {
  const std::wstring wide = AnsiToWide(line);
  std::wstring out;
  out.reserve(wide.size());
  for (std::size_t at = 0; at < wide.size();) {
    // "<U+" then 4 to 6 hex digits and ">": the log's own notation.
    std::size_t end = at + 3;
    std::uint32_t value = 0;
    if (wide.compare(at, 3, L"<U+") == 0) {
      // The limit of 9 stops after six digits, so value cannot overflow. A seventh digit then
      // stands where ">" is needed, and the text is not taken as a mark.
      while (end < wide.size() && end - at < 9 && iswxdigit(wide[end])) {
        value = value * 16 + static_cast<std::uint32_t>(wide[end] <= L'9'
                                                            ? wide[end] - L'0'
                                                            : (wide[end] | 0x20) - L'a' + 10);
        ++end;
      }
    }
    const std::size_t digits = end - at - 3;
    // Values below 0x80 and surrogate halves are left as written, so <U+0041> stays literal text.
    // Without the prefix end is still at + 3, which makes digits 0.
    const bool mark = digits >= 4 && digits <= 6 && end < wide.size() && wide[end] == L'>' &&
                      value >= 0x80 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (!mark) {
      // Moving on by a single unit lets a mark directly after a stray "<" still be found.
      out += wide[at++];
      continue;
    }
    if (value < 0x10000) {
      out += static_cast<wchar_t>(value);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
      out += static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    }
    at = end + 1;
  }
  return out;
}

std::wstring CutWideText(const std::wstring& text, std::size_t maxUnits) {
  if (text.size() <= maxUnits) return text;
  // Reading text[maxUnits] is in range because the text is longer than that. A pair at units 4 and
  // 5 with maxUnits 5 is dropped whole, leaving 4 units.
  const bool splitsPair =
      maxUnits > 0 && IS_HIGH_SURROGATE(text[maxUnits - 1]) && IS_LOW_SURROGATE(text[maxUnits]);
  return text.substr(0, splitsPair ? maxUnits - 1 : maxUnits);
}

std::string SystemErrorText(std::uint32_t code) {
  char* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own memory through the buffer
  // argument, to be released with LocalFree. IGNORE_INSERTS is needed because no arguments are
  // passed for placeholders such as %1.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) {
    return Format("System error %lu.", static_cast<unsigned long>(code));
  }
  std::string text(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

std::wstring WideOfTaskText(std::string_view text) {
  const std::u16string wide = TaskTextToWide(text);
  // On Windows wchar_t is 16 bits wide like char16_t, so units are copied one to one and surrogate
  // pairs stay intact.
  return {wide.begin(), wide.end()};
}

std::string TaskTextOfWide(std::wstring_view text) {
  return TaskTextFromWide(std::u16string(text.begin(), text.end()));
}

}  // namespace zarn
