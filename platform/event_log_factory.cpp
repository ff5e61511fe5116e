/*
 * Builds the event log, sets its type and source name, then passes its ownership to the returned
 * writer; callers must expect null.
 */
#include "platform/event_log_factory.h"

#include "platform/VerRes.h"
#include "platform/event_log_writer.h"
#include "platform/module_path.h"

namespace zarn {

std::unique_ptr<IEventLogWriter> CreateProductEventLogWriter() {
  if (!IsWindowsNT()) return nullptr;
  auto log = std::make_unique<TqvoEventLog>();
  log->SetEventType(etInformation);
  log->SetApplicationName(GetProductNameOf(ExecutablePath()));
  return std::make_unique<TqvoEventLogWriter>(std::move(log));
}

}  // namespace zarn
