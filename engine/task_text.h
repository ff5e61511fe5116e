#pragma once

#include <string>
#include <string_view>

#include "engine/system.h"

namespace zarn {

// A task's texts are held in full, as UTF-8, whatever the file's encoding:
// UTF-8 never uses an ASCII byte inside a character, so the engine's cuts at
// ASCII separators stay sound. These are the only ways in and out.

// UTF-16 (the window's, the shell's) as a task text. A lone surrogate is
// kept as its own three bytes, so that it comes back as itself.
std::string TaskTextFromWide(std::u16string_view text);

// A task text as UTF-16, for the window and the shell.
std::u16string TaskTextToWide(std::string_view text);

// A task text in the ANSI code page for the run log: every character the
// code page cannot hold is written as its code point, "<U+00E9>", never as
// the code page's default character.
std::string TaskTextForLog(ISystem& system, std::string_view text);

// A task text in the ANSI code page as the system converts it, for what
// must be a path of the ANSI calls (the log folder).
std::string TaskTextToAnsi(ISystem& system, std::string_view text);

// ANSI bytes (a path, a message of the system) as a task text.
std::string TaskTextFromAnsi(ISystem& system, std::string_view text);

// Whether every byte is ASCII, the same in every form.
bool IsAsciiText(std::string_view text);

}  // namespace zarn
