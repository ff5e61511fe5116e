#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/process_hook.h"

namespace zarn {

// Replaces the file's contents in one step: the bytes go to a new file in
// the same folder, which is flushed to the disk and then swapped in with
// ReplaceFileW, so the file keeps its attributes and the old one becomes
// backupPath (replacing an earlier one; none when it is empty). A failure
// at any point leaves the old file whole and the new one removed. A read-only file is refused.
// Throws EInOutError with the system's message.
void ReplaceFileContents(const std::string& path, const std::string& bytes,
                         const std::string& backupPath);

// Writes a file of its own or replaces an existing one with bytes, always
// beside it first and then swapped in, so that a failure leaves no part of
// the new file and the old one whole: an existing file is replaced as
// ReplaceFileContents replaces it, its old contents kept as backupPath.
// Throws EInOutError with the system's message.
void WriteWholeFile(const std::string& path, const std::string& bytes, const std::string& backupPath);

// Asked before each piece of the new file is written, with the bytes written
// so far; false fails the write as a full disk does (tests fail a save
// half-way).
using TReplaceWriteSignature = bool(std::size_t written);
TProcessHook<TReplaceWriteSignature>& ReplaceWriteHook();

}  // namespace zarn
