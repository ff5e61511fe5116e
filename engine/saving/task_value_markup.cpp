#include "engine/saving/task_value_markup.h"

#include "engine/file/jconvert.h"
#include "engine/file/xml_pull_parser.h"
#include "engine/saving/schedule_text_encoding.h"

namespace zarn {
namespace {

constexpr std::string_view kCDataStart = "<![CDATA[";
constexpr std::string_view kCDataEnd = "]]>";

bool NormalisingChanges(std::string_view value) {
  std::string normalized(value);
  NormalizeWhiteSpace(normalized);
  return normalized != value;
}

// Markup bytes inside a double-byte character never count: the parser looks
// past those of ISO-2022-JP, and the other encodings have none.
bool EndsCData(TScheduleEncoding encoding, const std::string& encoded) {
  if (encoding == seIso2022Jp) {
    return MaskIso2022JpCharacters(encoded, 0x7F).find(kCDataEnd) != std::string::npos;
  }
  return encoded.find(kCDataEnd) != std::string::npos;
}

// Bytes of a double-byte character in the ANSI code page are never ASCII
// markup, so escaping byte by byte is safe.
std::string Escaped(std::string_view value, bool attribute) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += attribute ? "&apos;" : "'";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += attribute ? "&#13;" : "\r";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> ElementContentMarkup(ISystem& system, TScheduleEncoding encoding,
                                                std::string_view value, bool emptyReadsAsDefault) {
  const bool needsCData = value.empty() ? emptyReadsAsDefault : NormalisingChanges(value);
  if (!needsCData) return EncodeScheduleText(system, encoding, Escaped(value, false));
  const std::string encoded = EncodeScheduleText(system, encoding, value);
  if (EndsCData(encoding, encoded)) return std::nullopt;
  return std::string(kCDataStart) + encoded + std::string(kCDataEnd);
}

std::string AttributeValueMarkup(ISystem& system, TScheduleEncoding encoding, std::string_view value) {
  return EncodeScheduleText(system, encoding, Escaped(value, true));
}

}  // namespace zarn
