#include "engine/file/schedule_text_decoding.h"

#include "engine/file/jconvert.h"
#include "engine/file/utf8_decoder.h"
#include "engine/task_text.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Whether the bytes are well-formed UTF-8: then the lenient decoding gives
// back exactly these characters, and the bytes are the task text as they are.
bool IsWellFormedUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p++;
    if (lead < 0x80) continue;
    int following = 0;
    std::uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
      lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      lowest = 0x10000;
    } else {
      return false;
    }
    if (end - p < following) return false;
    std::uint32_t value = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      value = (value << 6) | (*p & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  }
  return true;
}

}  // namespace

TScheduleEncoding ScheduleEncodingOf(std::string_view declaredName) {
  const std::string encoding = AsciiUpperCase(declaredName);
  if (encoding == "UTF-8") return seUtf8;
  if (encoding == "JIS" || encoding == "ISO-2022-JP") return seIso2022Jp;
  if (encoding == "EUC-JP") return seEucJp;
  return seAnsi;
}

std::string DecodeScheduleText(ISystem& system, TScheduleEncoding encoding,
                               std::string_view source) {
  switch (encoding) {
    case seUtf8:
      if (IsWellFormedUtf8(source)) return std::string(source);
      return TaskTextFromWide(Utf8ToUtf16(source));
    case seIso2022Jp:
      // Its escapes are ASCII bytes: it is no text to pass through as it is.
      return TaskTextFromAnsi(system, Iso2022JpToShiftJis(source));
    case seEucJp:
      return TaskTextFromAnsi(system, EucJpToShiftJis(source));
    case seAnsi:
      break;
  }
  return TaskTextFromAnsi(system, source);
}

std::optional<std::size_t> FirstInvalidScheduleText(TScheduleEncoding encoding,
                                                    std::string_view source) {
  switch (encoding) {
    case seUtf8:
      if (IsAscii(source)) return std::nullopt;
      return FirstInvalidUtf8(source);
    case seIso2022Jp:
      // Its characters are ASCII bytes after an escape or a shift out.
      if (IsAscii(source) && source.find_first_of("\x1B\x0E") == std::string_view::npos) {
        return std::nullopt;
      }
      return FirstInvalidIso2022Jp(source);
    case seEucJp:
      if (IsAscii(source)) return std::nullopt;
      return FirstInvalidEucJp(source);
    case seAnsi:
      break;
  }
  return std::nullopt;
}

std::string TZarntabParser::DecodeText(std::string_view source) {
  if (DeclaredEncoding() != FEncodingName) {
    FEncodingName = DeclaredEncoding();
    FEncoding = ScheduleEncodingOf(FEncodingName);
  }
  // Most schedule text is ASCII, which UTF-8 and EUC-JP keep as it is.
  if ((FEncoding == seUtf8 || FEncoding == seEucJp) && IsAscii(source)) return std::string(source);
  if (FEncoding == seAnsi) return DecodeScheduleText(System(), FEncoding, source);
  const auto invalid = FirstInvalidScheduleText(FEncoding, source);
  // Well-formed UTF-8 is the task text as it is: one scan, not two.
  if (!invalid && FEncoding == seUtf8) return std::string(source);
  if (invalid) Note(rnInvalidBytes, OffsetOf(source) + *invalid, FEncodingName);
  return DecodeScheduleText(System(), FEncoding, source);
}

}  // namespace zarn
