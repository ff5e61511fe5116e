/*
 * Keeps one small file per schedule file, found by the hash of the schedule file's identity and
 * checked by a header line that spells the identity out. Save writes the header and then the
 * bytes; Load builds the header again and returns what follows it, so both must go through the
 * same function. Only the folder is stored: path and header are worked out afresh on each call.
 */
#include "platform/schedule_record.h"

#include <windows.h>

#include <cstdio>

#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/file_replace.h"
#include "platform/schedule_claim.h"
#include "platform/win32_files.h"

namespace zarn {
namespace {

// The record's first line names the schedule file it belongs to, UTF-8, so
// that a person can tell and two identities of one hash never share it.
std::string Header(const std::string& ansiScheduleFile) {
  const std::wstring identity = ScheduleFileIdentity(ansiScheduleFile);
  // The first call only measures and the second fills; with the length passed explicitly, no
  // terminating null is counted.
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, identity.data(),
                                                                static_cast<int>(identity.size()),
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, identity.data(), static_cast<int>(identity.size()), utf8.data(),
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  return "; " + utf8 + "\r\n";
}

}  // namespace

TScheduleRecords::TScheduleRecords(std::string folder) : FFolder(std::move(folder)) {}

std::string TScheduleRecords::DefaultFolder() { return GetAppDir() + "state\\"; }

std::string TScheduleRecords::PathOf(const std::string& ansiScheduleFile) const {
  const std::uint64_t hash = IdentityHash(ScheduleFileIdentity(ansiScheduleFile));
  char name[24];
  // Two halves, as unsigned long has 32 bits on Windows; 16 digits, ".txt" and the null take 21 of
  // the 24 chars.
  std::snprintf(name, sizeof name, "%08lx%08lx.txt", static_cast<unsigned long>(hash >> 32),
                static_cast<unsigned long>(hash & 0xffffffffu));
  return FFolder + name;
}

std::string TScheduleRecords::Load(const std::string& ansiScheduleFile) const {
  const std::string text = LoadFile(PathOf(ansiScheduleFile));
  const std::string header = Header(ansiScheduleFile);
  // A record of another file with the same hash fails here and reads as empty; the next Save
  // replaces it.
  if (!text.starts_with(header)) return {};
  return text.substr(header.size());
}

void TScheduleRecords::Save(const std::string& ansiScheduleFile, const std::string& bytes) const {
  ForceDirectories(FFolder);
  WriteWholeFile(PathOf(ansiScheduleFile), Header(ansiScheduleFile) + bytes, "");
}

}  // namespace zarn
