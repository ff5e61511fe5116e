#pragma once

#include <vector>

namespace zarn {

class TFreeNotifier;

// Told when an object it refers to is being destroyed, while that object is
// still whole, so that the reference can be dropped in time.
class TFreeNotificationTarget {
 public:
  virtual void Notification(TFreeNotifier& component) = 0;

 protected:
  ~TFreeNotificationTarget() = default;
};

// An object that others refer to without owning it (a popup menu, an image
// list). Each target asked for is told once of its destruction; a target that
// goes first must take itself off the list.
class TFreeNotifier {
 public:
  TFreeNotifier(const TFreeNotifier&) = delete;
  TFreeNotifier& operator=(const TFreeNotifier&) = delete;

  // Adding a target twice still tells it once.
  void FreeNotification(TFreeNotificationTarget& target);
  void RemoveFreeNotification(TFreeNotificationTarget& target);

 protected:
  TFreeNotifier() = default;
  // Derived classes call this first in their destructor, so that targets
  // compare against a whole object.
  void SendFreeNotifications();
  ~TFreeNotifier() { SendFreeNotifications(); }

 private:
  std::vector<TFreeNotificationTarget*> FTargets;
};

}  // namespace zarn
