/*
 * Gives the engine a system whose file calls reach a real disk, so that a benchmark pays true file
 * costs, while launches, timers, the event log and messages to the owner do nothing. The calls
 * that touch the disk pass their paths through HostPath, and failed writes surface as EInOutError.
 * The constructor creates the directory and the destructor removes it with its contents, so a file
 * placed there lasts only as long as the system object. A benchmark writes the generated schedule
 * below that directory, then has a manager read it through the same system.
 */
#pragma once

// What the engine's benchmarks share: a system on real files in a scratch
// directory, and a schedule of 10,000 typical tasks.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/errors.h"
#include "engine/inert_timer.h"
#include "engine/system.h"
#include "native/cp932.h"

namespace zarn::bench {

// Also the number of tasks the reading benchmark expects after each parse, so generator and check
// stay in step.
constexpr int kTaskCount = 10000;

// Windows paths from the engine land in a scratch directory.
inline std::string HostPath(std::string path) {
  // Only the separators change: "/tmp/x\log\a.txt" becomes "/tmp/x/log/a.txt". A path therefore
  // lands in the scratch directory only if it was built from directory() or AppDir().
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Real files in a scratch directory, the real clock, nothing else.
class ScratchSystem : public ISystem {
 public:
  ScratchSystem() {
    // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
    // string and is copied to directory_ only after success.
    std::string pattern = (std::filesystem::temp_directory_path() / "zarn_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    directory_ = pattern;
  }
  ~ScratchSystem() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  const std::string& directory() const { return directory_; }

  TDateTime Now() override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(since).count();
    // Days as a TDateTime counts them, with 25569 as the value at the start of 1970: noon UTC on 2
    // January 1970 gives 25570.5.
    return 25569.0 + ms / static_cast<double>(kMsPerDay);
  }
  // Its clock is UTC.
  std::int32_t UtcOffsetMinutes(std::int64_t) override { return 0; }
  std::string DateTimeText(TDateTime value) override { return FormatPortableDateTime(value); }
  std::int32_t ShellRun(const std::string&, const std::string&, const std::string&,
                        int) override {
    // Nothing is started; each launch gets the same answer.
    return 42;
  }
  bool FileExists(const std::string& path) override {
    return std::filesystem::is_regular_file(HostPath(path));
  }
  TDateTime FileModifiedTime(const std::string&) override { return 0; }
  std::string LoadFile(const std::string& path) override {
    // A file that cannot be opened yields an empty string, not an exception.
    std::ifstream file(HostPath(path), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
  }
  void ForceDirectories(const std::string& directory) override {
    std::error_code ignored;
    std::filesystem::create_directories(HostPath(directory), ignored);
  }
  void AppendToFile(const std::string& path, const std::string& bytes) override {
    // Opened and closed again on each call, unlike OpenForAppending. The deleter is skipped for a
    // null pointer, so a failed open goes straight to the throw below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(HostPath(path).c_str(), "ab"),
                                               &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
      throw EInOutError("cannot write " + path);
    }
  }
  // Held open as the product holds it; each line reaches the file at once.
  std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path) override {
    class HeldFile : public IAppendingFile {
     public:
      explicit HeldFile(const std::string& path)
          : FFile(std::fopen(path.c_str(), "ab"), &std::fclose), FPath(path) {
        if (!FFile) throw EInOutError("cannot open " + path);
      }
      void Append(const std::string& bytes) override {
        // Flushing after each write hands the bytes to the system before Append returns, and a
        // failed flush counts as a failed write.
        if (std::fwrite(bytes.data(), 1, bytes.size(), FFile.get()) != bytes.size() ||
            std::fflush(FFile.get()) != 0) {
          throw EInOutError("cannot write " + FPath);
        }
      }

     private:
      std::unique_ptr<FILE, int (*)(FILE*)> FFile;
      std::string FPath;
    };
    return std::make_unique<HeldFile>(HostPath(path));
  }
  // Written beside the file, flushed and renamed over it, as the product
  // does.
  void ReplaceFileContents(const std::string& path, const std::string& bytes,
                           const std::string& backupPath) override {
    const std::string target = HostPath(path);
    const std::string temporary = target + ".new";
    {
      // The inner block closes the temporary file before it is renamed, and fsync puts its bytes
      // on disk before the target's name can point at them.
      std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
      if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
          std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0) {
        throw EInOutError("cannot write " + path);
      }
    }
    // The backup is copied first, so if that fails, as it does when the target does not exist, the
    // rename is skipped and the target stays as it was. One check then covers both steps.
    std::error_code failed;
    std::filesystem::copy_file(target, HostPath(backupPath),
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (!failed) std::filesystem::rename(temporary, target, failed);
    if (failed) throw EInOutError("cannot replace " + path);
  }
  // Ends in a slash so that a file name can be appended directly; directory() has none.
  std::string AppDir() override { return directory_ + "/"; }
  std::string WideToAnsi(std::u16string_view text) override { return Utf16ToCp932(text); }
  std::u16string AnsiToWide(std::string_view text) override { return Cp932ToUtf16(text); }
  bool IsLeadByte(unsigned char byte) override { return IsCp932LeadByte(byte); }
  // The callback is dropped, so no timer from here can ever call it.
  std::unique_ptr<ITimer> CreateTimer(std::function<void()>) override {
    return std::make_unique<InertTimer>();
  }
  std::unique_ptr<IEventLogWriter> CreateEventLogWriter() override { return nullptr; }
  void SendToOwner(std::uint32_t) override {}

 private:
  std::string directory_;
};

// A schedule of typical tasks; every tenth has a Japanese name.
inline std::string GeneratedSchedule(const std::string& logDir) {
  // The directory goes into a single-quoted attribute unescaped, so it must hold no quote,
  // ampersand or less-than sign.
  std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1' logdir='" +
                    logDir + "'>\r\n";
  for (int i = 0; i < kTaskCount; ++i) {
    const std::string n = std::to_string(i);
    // The number keeps names distinct: task 20 gets the Japanese name ending in 20, task 21 is
    // "task 21".
    const std::string name = i % 10 == 0 ? "日次バックアップ " + n : "task " + n;
    xml += "  <task name='" + name + "'>\r\n";
    xml += "    <command>C:\\tools\\job" + n + ".bat</command>\r\n";
    xml += "    <parameter>/run " + n + " /quiet</parameter>\r\n";
    xml += "    <defaultdir>C:\\tools</defaultdir>\r\n";
    xml += "    <minute>0,15,30,45</minute>\r\n";
    xml += "    <hour>9-17</hour>\r\n";
    xml += "    <dayofmonth>*</dayofmonth>\r\n";
    xml += "    <month>*</month>\r\n";
    xml += "    <dayofweek>1-5</dayofweek>\r\n";
    xml += "  </task>\r\n";
  }
  xml += "</zarntab>\r\n";
  return xml;
}

}  // namespace zarn::bench
