#pragma once

#include <functional>
#include <utility>

#include "base/scope_exit.h"

namespace zarn {

// A process-wide seam in front of one system call: empty in the product, so
// the system call runs; tests put a function in its place to record the call
// or to make the system refuse it.
template <typename TSignature>
class TProcessHook {
 public:
  using TFunction = std::function<TSignature>;

  explicit operator bool() const { return static_cast<bool>(FFunction); }
  // Called through a copy: the hook may replace itself while it runs.
  template <typename... TArgs>
  decltype(auto) operator()(TArgs&&... args) const {
    const TFunction function = FFunction;
    return function(std::forward<TArgs>(args)...);
  }
  TFunction Exchange(TFunction function) { return std::exchange(FFunction, std::move(function)); }

 private:
  TFunction FFunction;
};

// Puts the previous function back into its hook.
template <typename TSignature>
struct TRestoreHook {
  TProcessHook<TSignature>* hook;
  typename TProcessHook<TSignature>::TFunction previous;
  void operator()() noexcept { hook->Exchange(std::move(previous)); }
};

// The one way a test takes over a hook: for the life of the returned object,
// which restores the previous function however its scope ends, so a failed
// assertion never leaves a hook installed for later tests.
template <typename TSignature>
using THookInstall = ScopeExit<TRestoreHook<TSignature>>;

template <typename TSignature>
[[nodiscard]] THookInstall<TSignature> InstallHook(
    TProcessHook<TSignature>& hook, typename TProcessHook<TSignature>::TFunction function) {
  return THookInstall<TSignature>(TRestoreHook<TSignature>{&hook, hook.Exchange(std::move(function))});
}

}  // namespace zarn
