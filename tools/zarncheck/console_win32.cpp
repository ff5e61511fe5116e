#include <windows.h>

#include "engine/task_text.h"
#include "platform/ansi_text.h"
#include "tools/zarncheck/console.h"

namespace zarn::check {
namespace {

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
    const std::u16string wide = TaskTextToWide(lines);
    std::string bytes = WideToCodePage(std::wstring(wide.begin(), wide.end()),
                                       consoleCodePage != 0 ? consoleCodePage : GetACP());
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
