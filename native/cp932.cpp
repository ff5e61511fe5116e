/*
 * Converts between code page 932, UTF-8 and UTF-16LE through iconv. Each conversion function hands
 * its converter and the raw bytes of its text to Convert, which collects the output piece by piece
 * and puts a replacement wherever iconv stops on input it cannot take. Convert deals in bytes
 * only, so Cp932ToUtf16 assembles the 16-bit units itself afterwards.
 */
#include "native/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace zarn {
namespace {

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    // iconv_open reports failure as -1, not null. Throwing here means the destructor never runs,
    // so iconv_close does not see that value.
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    }
  }
  ~IconvHandle() { iconv_close(handle_); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

// Converts unit by unit so that one unmappable or broken sequence costs one
// replacement ("?" in the target) and the rest still converts.
std::string Convert(const IconvHandle& cd, const char* data, size_t size, size_t unit,
                    std::string_view replacement = "?") {
  // The converter outlives the call, so any shift state left by the previous text is cleared
  // first.
  iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc == static_cast<size_t>(-1)) {
      // E2BIG only means the buffer is full: in and inLeft already stand past what was converted,
      // so the next round carries on from there.
      if (errno == E2BIG) continue;
      out.append(replacement);
      // A sequence broken off at the end can be shorter than a unit; without the cap inLeft would
      // wrap around.
      const size_t skip = inLeft < unit ? inLeft : unit;
      in += skip;
      inLeft -= skip;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Opening a converter costs more than most texts' conversion, and a converter
// must not be shared between threads: one of each kind per thread.
std::string Utf16ToCp932(std::u16string_view text) {
  thread_local const IconvHandle converter("CP932", "UTF-16LE");
  return Convert(converter, reinterpret_cast<const char*>(text.data()),
                 text.size() * sizeof(char16_t), sizeof(char16_t));
}

std::string Cp932ToUtf8(std::string_view text) {
  thread_local const IconvHandle converter("UTF-8", "CP932");
  return Convert(converter, text.data(), text.size(), 1);
}

std::u16string Cp932ToUtf16(std::string_view text) {
  thread_local const IconvHandle converter("UTF-16LE", "CP932");
  using namespace std::string_view_literals;
  // The replacement is a whole UTF-16LE unit of two bytes, and the sv literal keeps its NUL. A
  // single "?" byte would shift every unit after it.
  const std::string bytes = Convert(converter, text.data(), text.size(), 1, "?\0"sv);
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    // Low byte first: 0x42 0x30 becomes 0x3042.
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return out;
}

std::string Utf8ToCp932(std::string_view text) {
  thread_local const IconvHandle converter("CP932", "UTF-8");
  return Convert(converter, text.data(), text.size(), 1);
}

}  // namespace zarn
