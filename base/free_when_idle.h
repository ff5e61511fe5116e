#pragma once

#include <memory>
#include <utility>

namespace zarn {

// The one idiom for an object freed while one of its own calls is on the
// stack: a launch, an error box or a menu runs a message loop, and in it the
// owner may let the object go. Each such call holds a BusyScope; freeing
// through FreeWhenIdle frees the object at once when no call is on the stack,
// and otherwise asks it to stop (FreeRequested) and frees it when the
// outermost call ends. Owners hold such objects in an IdlePtr, so that its
// reset() reads as "may outlive this call".
class IdleFreeable {
 public:
  IdleFreeable(const IdleFreeable&) = delete;
  IdleFreeable& operator=(const IdleFreeable&) = delete;

  class BusyScope {
   public:
    explicit BusyScope(IdleFreeable& object) : FObject(object) { ++FObject.FBusyDepth; }
    ~BusyScope() { FObject.LeaveBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    IdleFreeable& FObject;
  };

  bool Busy() const { return FBusyDepth > 0; }
  // Freed while busy: its calls on the stack end as soon as they can.
  bool FreePending() const { return FFreePending; }

 protected:
  IdleFreeable() = default;
  virtual ~IdleFreeable() = default;
  // A free asked for while busy: stop timers and messages now.
  virtual void FreeRequested() noexcept {}
  // The outermost call has ended (before a pending free).
  virtual void BecameIdle() noexcept {}

 private:
  friend struct FreeWhenIdle;

  void LeaveBusy() noexcept {
    if (--FBusyDepth > 0) return;
    BecameIdle();
    if (FFreePending) delete this;
  }

  int FBusyDepth = 0;
  bool FFreePending = false;
};

// The deleter of an IdlePtr.
struct FreeWhenIdle {
  void operator()(IdleFreeable* object) const noexcept {
    if (!object->Busy()) {
      delete object;
      return;
    }
    object->FFreePending = true;
    object->FreeRequested();
  }
};

template <typename T>
using IdlePtr = std::unique_ptr<T, FreeWhenIdle>;

template <typename T, typename... Args>
IdlePtr<T> MakeIdlePtr(Args&&... args) {
  return IdlePtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace zarn
