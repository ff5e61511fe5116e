#pragma once

#include <utility>

namespace zarn {

// Runs a call when its scope ends, by a return or an exception alike: the
// one "finally" of the code. The call must not throw.
template <typename TCall>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(TCall call) : FCall(std::move(call)) {}
  ~ScopeExit() { FCall(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  TCall FCall;
};

}  // namespace zarn
