#pragma once

#include <memory>
#include <string>

#include "engine/system.h"

namespace zarn {

// True for an existing file, false for a directory or nothing.
bool FileExists(const std::string& path);
// The whole file, read while others may read, write and delete it; empty
// when it cannot be opened or read.
std::string LoadFile(const std::string& path);
// Creates directory and its missing parents; failures show up later, when
// something is opened there.
void ForceDirectories(const std::string& directory);
// Appends bytes at the end of the file, creating it when missing. Others may
// only read it meanwhile. Throws EInOutError with the system's message.
void AppendToFile(const std::string& path, const std::string& bytes);
// The same file held open for a run of appends, each at the file's end.
std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path);

}  // namespace zarn
