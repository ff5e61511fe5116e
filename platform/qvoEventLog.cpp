#include "platform/qvoEventLog.h"

#include <lmcons.h>

#include <cstring>

#include "platform/ansi_text.h"

namespace zarn {
namespace {

// The source's key, named from the root of HKEY_LOCAL_MACHINE.
constexpr char kSourceKeyPrefix[] = "\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";

// The record layout of the version query the writer relies on.
static_assert(sizeof(OSVERSIONINFOA) == 148);

// Reads the platform identifier; false when the query fails.
bool PlatformId(IEventLogApi& api, DWORD& id) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!api.GetVersion(info)) return false;
  id = info.dwPlatformId;
  return true;
}

WORD RecordType(TEventType type) {
  switch (type) {
    case etError:
      return EVENTLOG_ERROR_TYPE;
    case etWarning:
      return EVENTLOG_WARNING_TYPE;
    case etInformation:
      return EVENTLOG_INFORMATION_TYPE;
    case etAuditSuccess:
      return EVENTLOG_AUDIT_SUCCESS;
    case etAuditFailure:
      return EVENTLOG_AUDIT_FAILURE;
  }
  return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

void TqvoEventLog::SetEventID(std::uint32_t value) {
  if (value == FEventID) return;
  // Unsigned negation gives the magnitude of a negative signed value, 2^31
  // included.
  FEventID = static_cast<std::int32_t>(value) < 0 ? 0u - value : value;
}

void TqvoEventLog::WriteEvent(const std::string& text) { WriteEvent(AnsiToWide(text)); }

void TqvoEventLog::WriteEvent(const std::wstring& text) {
  DWORD platform = 0;
  if (!PlatformId(FApi, platform) || platform < VER_PLATFORM_WIN32_NT) return;
  if (FRegisterApplication) RegisterSource();

  const TEventLogHandle log(FApi, FApi.OpenLog(FApplicationName));
  if (!log) return;

  std::string header = "\r\n";
  if (FIncludeUserName) header += "User: " + UserName() + "\r\n";
  FApi.Report(log.Get(), RecordType(FEventType), FEventCategory, FEventID,
              AnsiToWide(header) + text);
}

void TqvoEventLog::RegisterSource() {
  // The key is named from the root; RegCreateKeyExA wants it relative to
  // HKEY_LOCAL_MACHINE, without the leading backslash.
  const std::string path = std::string(kSourceKeyPrefix + 1) + FApplicationName;
  HKEY key = nullptr;
  if (FApi.CreateKey(HKEY_LOCAL_MACHINE, path, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return;  // Without the right to create it the record is still written.
  }
  // Nothing is written below it: the key only has to exist.
  const TRegistryKey created(FApi, key);
}

std::string TqvoEventLog::UserName() {
  // Room for any valid user name; a longer one is asked for again.
  std::string buffer(UNLEN + 1, '\0');
  DWORD size = static_cast<DWORD>(buffer.size());
  DWORD error = FApi.UserName(buffer.data(), &size);
  if (error == ERROR_INSUFFICIENT_BUFFER && size > buffer.size()) {
    buffer.assign(size, '\0');
    size = static_cast<DWORD>(buffer.size());
    error = FApi.UserName(buffer.data(), &size);
  }
  if (error != ERROR_SUCCESS) return "N/A";
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool IsWindowsNT(IEventLogApi& api) {
  DWORD platform = 0;
  return PlatformId(api, platform) && platform == VER_PLATFORM_WIN32_NT;
}

}  // namespace zarn
