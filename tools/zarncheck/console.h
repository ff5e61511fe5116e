#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zarn::check {

// Standard output and standard error for task texts (UTF-8: a task's texts
// in full), each reaching the terminal in its own encoding. Output is buffered by whole
// lines; an error line first flushes the output before it, so the two keep
// their order on a shared terminal.
class Console {
 public:
  virtual ~Console() = default;
  // One or more whole lines, each ending in "\n".
  void Out(std::string_view lines);
  void Err(std::string_view lines);
  void Flush();

 protected:
  virtual void WriteOut(const std::string& lines) = 0;
  virtual void WriteErr(const std::string& lines) = 0;

 private:
  std::string pending_;
};

// The console of this platform.
std::unique_ptr<Console> CreateConsole();

// A command-line argument as an engine text (the ANSI code page).
std::string ArgumentToAnsi(const char* argument);

// An engine text in the ANSI code page (a path, a message) as a console line's.
std::string AnsiToConsole(std::string_view text);

}  // namespace zarn::check
