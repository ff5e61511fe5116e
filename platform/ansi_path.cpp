/*
 * Takes paths apart as text, without looking at the disk. FileNameStart and PathDelimiters walk
 * the bytes; the extract functions and ChangeFileExt cut at the offset from the first, while
 * DirectoryChain turns the offsets from the second into prefixes of the path and drops those that
 * lie within the root.
 */
#include "platform/ansi_path.h"

#include <windows.h>

namespace zarn {
namespace {

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// Offset just past the last delimiter or drive colon; 0 when there is none.
std::size_t FileNameStart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A lead byte at the very end has no partner, so it is taken as a single byte.
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (IsDelimiter(path[i]) || path[i] == ':') {
      start = i + 1;
    }
  }
  return start;
}

bool HasDrive(std::string_view path) {
  const auto letter = static_cast<unsigned char>(path.size() >= 2 ? path[0] : 0);
  // Setting bit 0x20 folds upper case to lower, so one range covers both.
  return path.size() >= 2 && path[1] == ':' && ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z');
}

// Length of the part that cannot be created: "C:", "\\\\server\\share" or
// nothing (a leading delimiter alone gives an empty first name anyway).
std::size_t RootLength(std::string_view path, const std::vector<std::size_t>& delimiters) {
  if (HasDrive(path)) return 2;
  const bool unc = delimiters.size() >= 2 && delimiters[0] == 0 && delimiters[1] == 1;
  if (!unc) return 0;
  // In \\server\share\dir the delimiters are at 0, 1, 8 and 14, so the root is the first 14 bytes.
  // With fewer than four the whole path is root and yields no directories.
  return delimiters.size() >= 4 ? delimiters[3] : path.size();
}

}  // namespace

std::vector<std::size_t> PathDelimiters(std::string_view path) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (IsDelimiter(path[i])) {
      offsets.push_back(i);
    }
  }
  return offsets;
}

std::string ExtractFilePath(std::string_view path) {
  return std::string(path.substr(0, FileNameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(FileNameStart(path)));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const std::size_t nameStart = FileNameStart(path);
  const std::size_t dot = path.rfind('.');
  // A dot before the file name belongs to a directory: C:\a.b\c has no extension, so the new one
  // is appended.
  const std::size_t end = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
  std::string result(path.substr(0, end));
  result += extension;
  return result;
}

// For C:\a\\b the delimiters are at 2, 4 and 5: offset 2 is the root, 4 gives C:\a, 5 is skipped
// as doubled, and the end gives C:\a\\b. An empty path gives an empty chain.
std::vector<std::string> DirectoryChain(std::string_view directory) {
  const std::vector<std::size_t> delimiters = PathDelimiters(directory);
  const std::size_t root = RootLength(directory, delimiters);
  std::vector<std::string> chain;
  std::size_t previous = std::string_view::npos;
  auto add = [&](std::size_t end) {
    // Doubled delimiters name no directory of their own.
    const bool empty = end == 0 || (previous != std::string_view::npos && previous + 1 == end);
    if (end > root && !empty) chain.emplace_back(directory.substr(0, end));
  };
  for (const std::size_t offset : delimiters) {
    add(offset);
    previous = offset;
  }
  if (delimiters.empty() || delimiters.back() + 1 != directory.size()) {
    add(directory.size());
  }
  return chain;
}

}  // namespace zarn
