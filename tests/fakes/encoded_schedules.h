#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zarn::testing {

// One schedule with Japanese texts saved in four encodings (made with iconv).
// The texts hold JIS bytes that look like markup: "ー" holds "<", "う" holds
// "&", "ェ" holds "'".
struct EncodedSchedule {
  const char* encoding;
  std::string bytes;
  const char* managerEncoding;  // what the manager reports after reading it
};

std::ostream& operator<<(std::ostream& out, const EncodedSchedule& s);

const std::vector<EncodedSchedule>& EncodedSchedules();

// What every one of them gives, in UTF-8 (the tests convert to code page 932).
struct EncodedScheduleTexts {
  static constexpr const char* kName = "データチェック";
  static constexpr const char* kCommand = "C:\\ツール\\う受付.bat";
  static constexpr const char* kParameter = "/予定表 /出力";
  static constexpr const char* kDefaultDir = "C:\\ツール";
  static constexpr const char* kLoadedLine =
      "task:データチェック loaded. command:C:\\ツール\\う受付.bat parameter:/予定表 /出力 "
      "defaultdir:C:\\ツール minute:0 hour:* dayofmonth:* month:* dayofweek:*";
};

}  // namespace zarn::testing
