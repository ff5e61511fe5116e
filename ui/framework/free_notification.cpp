#include "ui/framework/free_notification.h"

#include <algorithm>

namespace zarn {

void TFreeNotifier::FreeNotification(TFreeNotificationTarget& target) {
  if (std::find(FTargets.begin(), FTargets.end(), &target) == FTargets.end()) {
    FTargets.push_back(&target);
  }
}

void TFreeNotifier::RemoveFreeNotification(TFreeNotificationTarget& target) {
  std::erase(FTargets, &target);
}

void TFreeNotifier::SendFreeNotifications() {
  // One at a time: a target told may remove or destroy others still listed.
  while (!FTargets.empty()) {
    TFreeNotificationTarget* target = FTargets.back();
    FTargets.pop_back();
    target->Notification(*this);
  }
}

}  // namespace zarn
