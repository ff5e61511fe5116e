#include <windows.h>

#include "engine/task_text.h"
#include "platform/ansi_text.h"
#include "tools/zarncheck/console.h"

namespace zarn::check {
namespace {

// The bytes of text in a code page; a character the code page cannot hold
// is written as the log writes it ("<U+00E9>"), never as a best fit or "?".
std::string InCodePage(const std::u16string& text, UINT codePage) {
  if (codePage == CP_UTF8) return TaskTextFromWide(text);
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    const auto* one = reinterpret_cast<const wchar_t*>(text.data() + at);
    const int units = pair ? 2 : 1;
    at += static_cast<std::size_t>(units);
    char buffer[8];
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, one, units, buffer, sizeof buffer,
                                         nullptr, &usedDefault);
    if (size > 0 && !usedDefault) {
      bytes.append(buffer, static_cast<std::size_t>(size));
      continue;
    }
    const std::uint32_t value =
        pair ? 0x10000 + ((static_cast<std::uint32_t>(one[0]) - 0xD800) << 10) + (one[1] - 0xDC00)
             : static_cast<std::uint32_t>(one[0]);
    char mark[16];
    wsprintfA(mark, "<U+%04X>", value);
    bytes += mark;
  }
  return bytes;
}

// A console window shows UTF-16 whatever its code page; a file or pipe gets
// the console's code page, as the programs of that console expect, and the
// ANSI code page when the process has no console. Lines end in CR LF there.
class Win32Console : public Console {
 public:
  ~Win32Console() override { Flush(); }

 protected:
  void WriteOut(const std::string& lines) override { Write(STD_OUTPUT_HANDLE, lines); }
  void WriteErr(const std::string& lines) override { Write(STD_ERROR_HANDLE, lines); }

 private:
  static void Write(DWORD which, const std::string& lines) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
      const std::u16string wide = TaskTextToWide(lines);
      DWORD written = 0;
      WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(wide.data()), static_cast<DWORD>(wide.size()), &written, nullptr);
      return;
    }
    // A UTF-8 console (code page 65001) gets every character in full.
    const UINT consoleCodePage = GetConsoleOutputCP();
    const std::string bytes = InCodePage(TaskTextToWide(lines), consoleCodePage != 0 ? consoleCodePage : GetACP());
    std::string crlf;
    crlf.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    DWORD written = 0;
    WriteFile(handle, crlf.data(), static_cast<DWORD>(crlf.size()), &written, nullptr);
  }
};

}  // namespace

std::unique_ptr<Console> CreateConsole() { return std::make_unique<Win32Console>(); }

// The C runtime already hands main its arguments in the ANSI code page.
std::string ArgumentToAnsi(const char* argument) { return argument; }

std::string AnsiToConsole(std::string_view text) {
  const std::wstring wide = AnsiToWide(text);
  return TaskTextFromWide(std::u16string(wide.begin(), wide.end()));
}

}  // namespace zarn::check
