#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file/xml_pull_parser.h"
#include "engine/system.h"

namespace zarn {

// The encodings a schedule file's text is read in, by the name its XML
// declaration gives (any case): UTF-8, ISO-2022-JP (or JIS) and EUC-JP; any
// other name, or none, takes the bytes as the ANSI code page.
enum TScheduleEncoding : std::uint8_t { seAnsi, seUtf8, seIso2022Jp, seEucJp };
TScheduleEncoding ScheduleEncodingOf(std::string_view declaredName);

// Text of a schedule file in that encoding as a task text (UTF-8, see
// engine/task_text.h). Shift_JIS from the Japanese encodings, like the ANSI
// code page's bytes, goes through the system's conversion of that code page.
std::string DecodeScheduleText(ISystem& system, TScheduleEncoding encoding,
                               std::string_view source);

// Where the first byte stands that is no character in that encoding; none in
// the ANSI code page, whose bytes are all taken as they come.
std::optional<std::size_t> FirstInvalidScheduleText(TScheduleEncoding encoding,
                                                    std::string_view source);

// The schedule file's parser: converts every piece of text from the encoding
// the document declares into a task text, and notes bytes that are no
// character in it.
class TZarntabParser : public TXmlParser {
 public:
  using TXmlParser::TXmlParser;

 protected:
  std::string DecodeText(std::string_view source) override;

 private:
  // The encoding of the declared name last seen: looked up again only when
  // the name changes, not for every piece of text.
  std::string FEncodingName;
  TScheduleEncoding FEncoding = seAnsi;
};

}  // namespace zarn
