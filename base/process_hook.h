#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "base/scope_exit.h"

namespace zarn {

template <typename TSignature>
class TProcessHook;
namespace hook_detail {
template <typename TSignature>
class TRestoreHook;
}  // namespace hook_detail

// The one way a test takes over a hook: for the life of the returned object,
// which restores the previous function however its scope ends, so a failed
// assertion never leaves a hook installed for later tests.
template <typename TSignature>
using THookInstall = ScopeExit<hook_detail::TRestoreHook<TSignature>>;

template <typename TSignature>
[[nodiscard]] THookInstall<TSignature> InstallHook(
    TProcessHook<TSignature>& hook, std::type_identity_t<std::function<TSignature>> function);

namespace hook_detail {

// Puts the previous function back into its hook; made only by InstallHook.
template <typename TSignature>
class TRestoreHook {
 public:
  void operator()() noexcept { FHook->Exchange(std::move(FPrevious)); }

 private:
  using TFunction = std::function<TSignature>;
  TRestoreHook(TProcessHook<TSignature>& hook, TFunction function)
      : FHook(&hook), FPrevious(hook.Exchange(std::move(function))) {}

  template <typename T>
  friend THookInstall<T> zarn::InstallHook(TProcessHook<T>& hook,
                                           std::type_identity_t<std::function<T>> function);

  TProcessHook<TSignature>* FHook;
  TFunction FPrevious;
};

}  // namespace hook_detail

// A process-wide seam in front of one system call: empty in the product, so
// the system call runs; tests put a function in its place to record the call
// or to make the system refuse it, only through InstallHook.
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

 private:
  friend class hook_detail::TRestoreHook<TSignature>;
  TFunction Exchange(TFunction function) { return std::exchange(FFunction, std::move(function)); }

  TFunction FFunction;
};

template <typename TSignature>
THookInstall<TSignature> InstallHook(TProcessHook<TSignature>& hook,
                                     std::type_identity_t<std::function<TSignature>> function) {
  return THookInstall<TSignature>(hook_detail::TRestoreHook<TSignature>(hook, std::move(function)));
}

}  // namespace zarn
