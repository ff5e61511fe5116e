#include "engine/file/schedule_text_decoding.h"

#include "engine/file/jconvert.h"
#include "engine/file/utf8_decoder.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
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
      // Every ANSI code page keeps ASCII as it is; most schedule text is ASCII.
      if (IsAscii(source)) return std::string(source);
      return system.WideToAnsi(Utf8ToUtf16(source));
    case seIso2022Jp:
      return Iso2022JpToShiftJis(source);
    case seEucJp:
      return EucJpToShiftJis(source);
    case seAnsi:
      break;
  }
  return std::string(source);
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
  if (FEncoding != seAnsi) {
    if (const auto invalid = FirstInvalidScheduleText(FEncoding, source)) {
      Note(rnInvalidBytes, OffsetOf(source) + *invalid, FEncodingName);
    }
  }
  return DecodeScheduleText(System(), FEncoding, source);
}

}  // namespace zarn
