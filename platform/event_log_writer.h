#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/system.h"
#include "platform/ansi_text.h"
#include "platform/qvoEventLog.h"

namespace zarn {

// The engine's event-log writer on top of TqvoEventLog.
class TqvoEventLogWriter final : public IEventLogWriter {
 public:
  explicit TqvoEventLogWriter(std::unique_ptr<TqvoEventLog> log) : FLog(std::move(log)) {}

  void SetEventID(std::uint32_t id) override { FLog->SetEventID(id); }
  // The log line's marks of a task text's characters become them again.
  void WriteEvent(const std::string& text) override { FLog->WriteEvent(WideOfLogLine(text)); }

  const TqvoEventLog& Log() const { return *FLog; }

 private:
  std::unique_ptr<TqvoEventLog> FLog;
};

}  // namespace zarn
