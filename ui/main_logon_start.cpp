#include "ui/main.h"

#include "platform/module_path.h"

namespace zarn {

void TMainForm::ActionStartAtLogonExecute() {
  if (!FScheduleLoaded) return;
  // Checked again from what the registry holds: a stale entry shows
  // unchecked, and checking replaces it.
  const bool start = !StartsAtLogon(FScheduleFileName, LogonRunKey);
  SetStartAtLogon(FScheduleFileName, ExecutablePath(), start, LogonRunKey);
  UpdateStartAtLogon();
}

void TMainForm::UpdateStartAtLogon() {
  ActionStartAtLogon.SetEnabled(FScheduleLoaded);
  ActionStartAtLogon.SetChecked(FScheduleLoaded && StartsAtLogon(FScheduleFileName, LogonRunKey));
}

}  // namespace zarn
