#include "platform/VerRes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Utils.h"
#include "platform/ansi_path.h"
#include "platform/application_window.h"
#include "platform/module_path.h"

namespace zarn {

TVerRes::TVerRes(const std::string& FileName) {
  // Kept to 16 bits like the block's own length field.
  FSize = static_cast<std::uint16_t>(GetFileVersionInfoSizeA(FileName.c_str(), nullptr) & 0xFFFF);
  if (FSize == 0) return;
  FHandle = GetModuleHandleA(nullptr);
  FData = std::make_unique<std::uint8_t[]>(FSize);
  // The handle argument is ignored by the system.
  if (!GetFileVersionInfoA(FileName.c_str(), 0, FSize, FData.get())) {
    FHandle = nullptr;
    return;
  }
  // A block longer than the buffer (its size did not fit in 16 bits) would
  // make the queries read past the end.
  std::uint16_t blockLength = 0;
  std::memcpy(&blockLength, FData.get(), std::min<std::size_t>(sizeof blockLength, FSize));
  if (blockLength > FSize) {
    FHandle = nullptr;
    return;
  }
  ReadTranslation();
}

bool TVerRes::Query(const std::string& path, const void** value, UINT* length) const {
  void* found = nullptr;
  *length = 0;
  if (!VerQueryValueA(FData.get(), path.c_str(), &found, length) || found == nullptr) return false;
  // The system points into the block; anything else is not trusted.
  const auto begin = reinterpret_cast<std::uintptr_t>(FData.get());
  const auto at = reinterpret_cast<std::uintptr_t>(found);
  if (at < begin || at >= begin + FSize) return false;
  *value = found;
  return true;
}

void TVerRes::ReadTranslation() {
  FLanguage = 0;
  FCodePage = 0;
  FTranslation.clear();
  if (FHandle == nullptr) return;
  const void* value = nullptr;
  UINT length = 0;
  // Without a translation table no string table can be named, and every
  // value stays empty.
  if (!Query("\\VarFileInfo\\Translation", &value, &length) || length < sizeof(DWORD)) return;
  DWORD entry = 0;
  std::memcpy(&entry, value, sizeof entry);
  FLanguage = LOWORD(entry);
  FCodePage = HIWORD(entry);
  char text[9];
  std::snprintf(text, sizeof text, "%04X%04X", FLanguage, FCodePage);
  FTranslation = text;
}

std::string TVerRes::GetStringValue(const std::string& Name) const {
  if (FHandle == nullptr || FTranslation.empty()) return {};
  const void* value = nullptr;
  UINT length = 0;
  if (!Query("\\StringFileInfo\\" + FTranslation + "\\" + Name, &value, &length) || length == 0) {
    return {};
  }
  // The reported length counts characters, not bytes, so the text is cut at
  // its first NUL within the buffer instead.
  const auto* text = static_cast<const char*>(value);
  const auto* end = reinterpret_cast<const char*>(FData.get()) + FSize;
  return std::string(text, std::find(text, end, '\0'));
}

std::string TVerRes::GetFileVersion() const {
  return FHandle == nullptr ? std::string() : GetStringValue("FileVersion");
}

std::string TVerRes::GetProductVersion() const {
  return FHandle == nullptr ? std::string() : GetStringValue("ProductVersion");
}

std::string TVerRes::GetProductName() const {
  return FHandle == nullptr ? std::string() : GetStringValue("ProductName");
}

std::string GetFileVersionOf(const std::string& FileName) {
  return TVerRes(FileName).GetFileVersion();
}

std::string GetProductVersionOf(const std::string& FileName) {
  return TVerRes(FileName).GetProductVersion();
}

std::string GetProductNameOf(const std::string& FileName) {
  return TVerRes(FileName).GetProductName();
}

std::string GetTitleText() {
  const std::string exe = ExecutablePath();
  return GetProductNameOf(exe) + " ver." + GetProductVersionOf(exe);
}

namespace {

// The value with leading zeros up to width digits.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// The user's setting, or the fallback when the system has none.
std::string LocaleText(LCTYPE type, const char* fallback) {
  char text[16];
  const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
  if (length <= 1) return fallback;
  return std::string(text, static_cast<std::size_t>(length - 1));
}

}  // namespace

std::string FormatTimeStamp(TDateTime value, const std::string& dateSeparator,
                            const std::string& timeSeparator) {
  const DateTimeParts p = DecodeDateTime(value);
  return Digits(p.day, 2) + dateSeparator + Digits(p.month, 2) + dateSeparator +
         Digits(p.year, 4) + " " + Digits(p.hour, 2) + timeSeparator + Digits(p.minute, 2) +
         timeSeparator + Digits(p.second, 2);
}

std::string AboutText(const std::string& exePath, TDateTime timeStamp) {
  return GetProductNameOf(exePath) + " ver." + GetProductVersionOf(exePath) + "(Build:" +
         GetFileVersionOf(exePath) + ")" + "\r\nTimeStamp:" +
         FormatTimeStamp(timeStamp, LocaleText(LOCALE_SDATE, "/"), LocaleText(LOCALE_STIME, ":"));
}

void ShowAbout() {
  const std::string exe = ExecutablePath();
  const std::string text = AboutText(exe, FileModifiedTime(exe));
  // Captioned, like the error box, with the name the program calls itself.
  const std::string caption = ChangeFileExt(ExtractFileName(exe), "");
  MessageBoxA(ApplicationWindow(), text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace zarn
