#pragma once

#include <string>

#include "engine/date_time.h"

namespace zarn {

// The local time now, to the millisecond.
TDateTime LocalNow();

// The user's short date, a space and the user's long time; the time is left
// out at exactly midnight. Dates the system cannot format (before 1601) get
// the portable form.
std::string DefaultDateTimeText(TDateTime value);

}  // namespace zarn
