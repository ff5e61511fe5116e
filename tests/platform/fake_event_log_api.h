/*
 * Stands in for the system's event-log calls so that tests can choose each answer and afterwards
 * read what was asked. A test sets the answers before the writer runs; each call then adds its
 * name to one shared list, which gives the order across all methods, and stores its arguments. The
 * single-value fields keep just the latest call, while records and buffer sizes pile up.
 */
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/event_log_api.h"

namespace zarn::testing {

// The arguments of one Report call, copied so that they can be read after the log is closed.
struct ReportedRecord {
  HANDLE log = nullptr;
  WORD type = 0;
  WORD category = 0;
  DWORD eventId = 0;
  // As the code page holds it, and in full.
  std::string text;
  std::wstring wideText;
};

// Records every call the event-log writer makes; each answer can be set.
class FakeEventLogApi : public IEventLogApi {
 public:
  // --- Answers ---
  bool versionQuerySucceeds = true;
  DWORD platformId = VER_PLATFORM_WIN32_NT;
  LONG createKeyResult = ERROR_SUCCESS;
  bool logOpens = true;
  // The user's name, or none when the call fails for another reason.
  std::optional<std::string> userName = "yamada";

  // --- What was asked ---
  std::vector<std::string> calls;
  DWORD versionInfoSize = 0;
  HKEY keyRoot = nullptr;
  std::string keyPath;
  DWORD keyOptions = 0;
  REGSAM keyAccess = 0;
  std::string openedSource;
  std::vector<ReportedRecord> records;
  std::vector<DWORD> userNameBufferSizes;

  bool GetVersion(OSVERSIONINFOA& info) override {
    calls.push_back("GetVersion");
    // Noted before the answer is chosen, so a test can check the size the caller filled in even
    // when the query fails.
    versionInfoSize = info.dwOSVersionInfoSize;
    if (!versionQuerySucceeds) return false;
    info.dwPlatformId = platformId;
    return true;
  }

  LONG CreateKey(HKEY root, const std::string& subKey, DWORD options, REGSAM access,
                 HKEY* key) override {
    calls.push_back("CreateKey");
    keyRoot = root;
    keyPath = subKey;
    keyOptions = options;
    keyAccess = access;
    *key = createKeyResult == ERROR_SUCCESS ? kKey : nullptr;
    return createKeyResult;
  }

  // A handle other than the one CreateKey gave out is listed with a question mark, so a comparison
  // of the call list fails on it.
  void CloseKey(HKEY key) override { calls.push_back(key == kKey ? "CloseKey" : "CloseKey(?)"); }

  HANDLE OpenLog(const std::string& source) override {
    calls.push_back("OpenLog");
    openedSource = source;
    return logOpens ? kLog : nullptr;
  }

  bool Report(HANDLE log, WORD type, WORD category, DWORD eventId,
              const std::wstring& text) override {
    calls.push_back("Report");
    records.push_back({log, type, category, eventId, WideToAnsi(text), text});
    return true;
  }

  void CloseLog(HANDLE log) override { calls.push_back(log == kLog ? "CloseLog" : "CloseLog(?)"); }

  DWORD UserName(char* buffer, DWORD* size) override {
    calls.push_back("UserName");
    // Taken before size is overwritten: each attempt leaves the room it offered.
    userNameBufferSizes.push_back(*size);
    if (!userName) return ERROR_ACCESS_DENIED;
    // The size includes the terminating zero: "yamada" needs 7. A buffer of 6 gets no bytes, only
    // the 7 in size, and the caller has to ask again.
    const DWORD needed = static_cast<DWORD>(userName->size() + 1);
    if (*size < needed) {
      *size = needed;
      return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, userName->c_str(), needed);
    *size = needed;
    return ERROR_SUCCESS;
  }

  // Arbitrary non-null values that are only compared; they refer to no system object.
  static inline const HKEY kKey = reinterpret_cast<HKEY>(0x4B45);
  static inline const HANDLE kLog = reinterpret_cast<HANDLE>(0x4C47);
};

}  // namespace zarn::testing
