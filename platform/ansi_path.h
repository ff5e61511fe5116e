#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// Paths in the ANSI code page. A Shift_JIS character may have "\\" as its
// second byte, so every walk over a path steps over double-byte characters.

// Offsets of the delimiters "\\" and "/".
std::vector<std::size_t> PathDelimiters(std::string_view path);
// The directory part with its trailing delimiter; empty for a bare name.
std::string ExtractFilePath(std::string_view path);
// What follows the directory part.
std::string ExtractFileName(std::string_view path);
// path with the extension of its file name (from its last ".") replaced by
// extension, which includes its dot.
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// The directories that lead to directory and itself, outermost first; the
// root (a drive, a UNC server and share, a leading delimiter) is left out.
std::vector<std::string> DirectoryChain(std::string_view directory);

}  // namespace zarn
