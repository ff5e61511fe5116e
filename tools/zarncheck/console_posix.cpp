/*
 * Passes console lines to the C streams byte for byte, and converts arguments and engine texts
 * between UTF-8 and code page 932.
 */
#include <cstdio>

#include "native/cp932.h"
#include "tools/zarncheck/console.h"

namespace zarn::check {
namespace {

// Linux terminals speak UTF-8.
class Utf8Console : public Console {
 public:
  // Flushed here because WriteOut is pure virtual again once the base destructor runs.
  ~Utf8Console() override { Flush(); }

 protected:
  void WriteOut(const std::string& lines) override { Write(stdout, lines); }
  void WriteErr(const std::string& lines) override { Write(stderr, lines); }

 private:
  static void Write(std::FILE* stream, const std::string& lines) {
    std::fwrite(lines.data(), 1, lines.size(), stream);
    std::fflush(stream);
  }
};

}  // namespace

std::unique_ptr<Console> CreateConsole() { return std::make_unique<Utf8Console>(); }

std::string ArgumentToAnsi(const char* argument) { return Utf8ToCp932(argument); }

std::string AnsiToConsole(std::string_view text) { return Cp932ToUtf8(text); }

}  // namespace zarn::check
