#pragma once

#include <optional>
#include <string>

namespace zarn {

// A settings file read and written through the system's profile functions:
// every read and write goes to the file at once. Texts are ANSI.
class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal, or hexadecimal after "0x"; a value that is not an integer
  // counts as missing.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // Any non-zero integer is true.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  // Each throws EInOutError with the system's message when the file cannot
  // be written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void DeleteKey(const std::string& section, const std::string& key);

 private:
  std::string FFileName;
};

// "123", "-5", "0x1F": the integer a settings value holds, if any.
std::optional<int> ParseIniInteger(const std::string& text);

}  // namespace zarn
