#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/date_time.h"

namespace zarn {

// Reads the version block of a module file and answers string values of its
// first translation's table. Values that cannot be read are empty.
class TVerRes {
 public:
  explicit TVerRes(const std::string& FileName);
  TVerRes(const TVerRes&) = delete;
  TVerRes& operator=(const TVerRes&) = delete;

  std::string GetFileVersion() const;
  std::string GetProductVersion() const;
  std::string GetProductName() const;
  // Any key of the string table; empty when missing or of length 0, cut at
  // the first NUL.
  std::string GetStringValue(const std::string& Name) const;
  // Language, CodePage and Translation from the first translation entry.
  void ReadTranslation();

  // Null when the file has no readable version block.
  HINSTANCE Handle() const { return FHandle; }
  const std::uint8_t* Data() const { return FData.get(); }
  std::uint16_t Size() const { return FSize; }
  std::uint16_t Language() const { return FLanguage; }
  std::uint16_t CodePage() const { return FCodePage; }
  // Language and code page as eight upper-case hex digits, the string table
  // the queries read; empty when the block has no translation table.
  const std::string& Translation() const { return FTranslation; }

 private:
  // A query into Data; false when missing.
  bool Query(const std::string& path, const void** value, UINT* length) const;

  HINSTANCE FHandle = nullptr;
  std::unique_ptr<std::uint8_t[]> FData;
  std::uint16_t FSize = 0;
  std::uint16_t FLanguage = 0;
  std::uint16_t FCodePage = 0;
  std::string FTranslation;
};

// Each reads the file's version block anew.
std::string GetFileVersionOf(const std::string& FileName);
std::string GetProductVersionOf(const std::string& FileName);
std::string GetProductNameOf(const std::string& FileName);

// Product name, " ver." and product version of the running executable.
std::string GetTitleText();

// "dd/mm/yyyy hh:nn:ss" with the given separators in place of "/" and ":".
std::string FormatTimeStamp(TDateTime value, const std::string& dateSeparator,
                            const std::string& timeSeparator);
// The About box's two lines for an executable with the given time stamp,
// written with the user's date and time separators.
std::string AboutText(const std::string& exePath, TDateTime timeStamp);
// Shows the About text of the running executable in a plain message box.
void ShowAbout();

}  // namespace zarn
