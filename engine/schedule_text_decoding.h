#pragma once

#include <string>
#include <string_view>

#include "engine/xml_pull_parser.h"

namespace zarn {

// The schedule file's parser: converts every piece of text from the encoding
// the document declares into the ANSI code page. UTF-8, ISO-2022-JP (or JIS)
// and EUC-JP are converted; any other name leaves the bytes as they are.
class TZarntabParser : public TXmlParser {
 public:
  using TXmlParser::TXmlParser;

 protected:
  std::string DecodeText(std::string_view source) override;
};

}  // namespace zarn
