/*
 * Checks when an object held by an IdlePtr is really freed: at once when idle, or at the end of
 * the outermost BusyScope when a call is still using it. A traced object records each callback and
 * its destruction, and the tests compare that order.
 */
#include "base/free_when_idle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

// Writes what happens to it into a shared trace, which outlives it.
class TTraced : public IdleFreeable {
 public:
  explicit TTraced(std::vector<std::string>& trace) : FTrace(trace) {}

 protected:
  void FreeRequested() noexcept override { FTrace.push_back("asked to stop"); }
  void BecameIdle() noexcept override { FTrace.push_back("idle"); }

 private:
  ~TTraced() override { FTrace.push_back("freed"); }

  std::vector<std::string>& FTrace;
};

TEST(FreeWhenIdle, AnIdleObjectIsFreedAtOnce) {
  std::vector<std::string> trace;
  IdlePtr<TTraced> object = MakeIdlePtr<TTraced>(trace);
  object.reset();
  EXPECT_EQ((std::vector<std::string>{"freed"}), trace);
}

TEST(FreeWhenIdle, ABusyObjectStopsAtOnceAndGoesWhenTheOutermostCallEnds) {
  std::vector<std::string> trace;
  IdlePtr<TTraced> object = MakeIdlePtr<TTraced>(trace);
  // Kept because reset empties the pointer while the object lives on.
  TTraced* raw = object.get();
  {
    const IdleFreeable::BusyScope outer(*raw);
    {
      const IdleFreeable::BusyScope inner(*raw);
      object.reset();
      EXPECT_EQ(nullptr, object.get());
      EXPECT_TRUE(raw->FreePending());
    }
    // The inner call's end leaves it alive: the outer one still uses it.
    EXPECT_EQ((std::vector<std::string>{"asked to stop"}), trace);
    EXPECT_TRUE(raw->Busy());
  }
  // The object is gone here, so raw must not be used any more; only the trace can tell what
  // happened.
  EXPECT_EQ((std::vector<std::string>{"asked to stop", "idle", "freed"}), trace);
}

TEST(FreeWhenIdle, ABusyObjectNobodyFreesOnlyBecomesIdle) {
  std::vector<std::string> trace;
  // Declared after the trace and so destroyed before it: the destructor still writes "freed"
  // there.
  IdlePtr<TTraced> object = MakeIdlePtr<TTraced>(trace);
  { const IdleFreeable::BusyScope call(*object); }
  EXPECT_FALSE(object->Busy());
  EXPECT_FALSE(object->FreePending());
  EXPECT_EQ((std::vector<std::string>{"idle"}), trace);
}

}  // namespace
}  // namespace zarn
