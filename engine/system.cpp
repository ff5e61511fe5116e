/*
 * The default way to append in a run: it holds no file open and hands each append to the system's
 * own AppendToFile.
 */
#include "engine/system.h"

namespace zarn {
namespace {

class AppendingThroughSystem : public IAppendingFile {
 public:
  AppendingThroughSystem(ISystem& system, std::string path)
      : FSystem(system), FPath(std::move(path)) {}
  void Append(const std::string& bytes) override { FSystem.AppendToFile(FPath, bytes); }

 private:
  // A reference, so the system must outlive this object.
  ISystem& FSystem;
  std::string FPath;
};

}  // namespace

std::unique_ptr<IAppendingFile> ISystem::OpenForAppending(const std::string& path) {
  return std::make_unique<AppendingThroughSystem>(*this, path);
}

}  // namespace zarn
