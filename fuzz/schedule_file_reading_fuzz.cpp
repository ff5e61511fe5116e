// Reads arbitrary bytes as a schedule file, at the debug level so that every
// log line is built: parser, decoding and task creation together.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/errors.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = "C:\\fuzz\\zarntab.xml";
  zarn::testing::FakeSystem system;
  system.PutFile(path, std::string(reinterpret_cast<const char*>(data), size), 45000.0);
  auto ownedManager = zarn::MakeIdlePtr<zarn::TZarnManage>(system);
  zarn::TZarnManage& manager = *ownedManager;
  manager.SetLogLevel(zarn::llDebug);
  try {
    manager.ParseFile(path);
  } catch (const zarn::Exception&) {
    // Without log failures the only error is a missing root, which must
    // leave no task behind.
    if (!manager.Tasks().empty()) __builtin_trap();
  }
  return 0;
}
