#pragma once

#include <cstdint>
#include <string>

#include "platform/event_log_api.h"

namespace zarn {

enum TEventType : std::uint8_t {
  etError,
  etWarning,
  etInformation,
  etAuditSuccess,
  etAuditFailure,
};

// Writes one text at a time as a record of the Application event log under
// the source ApplicationName. Failures are silent.
class TqvoEventLog {
 public:
  explicit TqvoEventLog(IEventLogApi& api = Win32EventLogApi()) : FApi(api) {}
  TqvoEventLog(const TqvoEventLog&) = delete;
  TqvoEventLog& operator=(const TqvoEventLog&) = delete;

  const std::string& ApplicationName() const { return FApplicationName; }
  void SetApplicationName(const std::string& value) { FApplicationName = value; }
  // Creates the source's registry key before each write.
  bool RegisterApplication() const { return FRegisterApplication; }
  void SetRegisterApplication(bool value) { FRegisterApplication = value; }
  // Puts a "User: " line at the head of each record.
  bool IncludeUserName() const { return FIncludeUserName; }
  void SetIncludeUserName(bool value) { FIncludeUserName = value; }
  TEventType EventType() const { return FEventType; }
  void SetEventType(TEventType value) { FEventType = value; }
  std::uint32_t EventID() const { return FEventID; }
  // Keeps the absolute value of the new value read as signed 32-bit.
  void SetEventID(std::uint32_t value);
  std::uint16_t EventCategory() const { return FEventCategory; }
  void SetEventCategory(std::uint16_t value) { FEventCategory = value; }

  // One record: an empty line, the optional user line, then text (ANSI, or
  // UTF-16 for a text the code page may not hold). Writes nothing outside
  // the NT family or when the log cannot be opened.
  void WriteEvent(const std::string& text);
  void WriteEvent(const std::wstring& text);

 private:
  void RegisterSource();
  std::string UserName();

  IEventLogApi& FApi;
  std::string FApplicationName = "!MyApp";
  bool FRegisterApplication = true;
  bool FIncludeUserName = true;
  TEventType FEventType = etInformation;
  std::uint32_t FEventID = 0;
  std::uint16_t FEventCategory = 0;
};

// Whether the system's platform identifier is VER_PLATFORM_WIN32_NT.
bool IsWindowsNT(IEventLogApi& api = Win32EventLogApi());

}  // namespace zarn
