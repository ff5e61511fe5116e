#pragma once

#include <memory>

#include "engine/system.h"

namespace zarn {

// The scheduler's event-log writer: on the NT family a writer whose source is
// the running executable's product name, with information records; null
// elsewhere.
std::unique_ptr<IEventLogWriter> CreateProductEventLogWriter();

}  // namespace zarn
