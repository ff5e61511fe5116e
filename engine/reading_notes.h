#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace zarn {

// Where the schedule reader left the well-formed path and read by guess.
enum TReadingNoteKind : std::uint8_t {
  // A tag without its ">": it ends before the next "<".
  rnUnclosedTag,
  // An element whose end tag never came: name.
  rnUnclosedElement,
  // An end tag that closes no open element, or not the innermost: name, and
  // the element it should have closed in other (empty when none is open).
  rnMismatchedEndTag,
  // The file ends inside a part: name says which kind of part ("tag",
  // "comment", "element"...), other names the tag or element.
  rnTruncated,
  // Text (name empty) or an element (name) outside the root element.
  rnOutsideRoot,
  // An "&" that starts no known reference, taken as written: name.
  rnUnknownEntity,
  // Bytes that are no character in the declared encoding: name.
  rnInvalidBytes,
  rnNoteKindCount
};

struct TReadingNote {
  TReadingNoteKind kind = rnUnclosedTag;
  // Offset of the place in the file's bytes; line and column (both from 1,
  // the column in bytes) once the reading has placed it.
  std::size_t offset = 0;
  int line = 0;
  int column = 0;
  std::string name;
  std::string other;
  // Index of the task read from the element the place lies in; -1 outside
  // every task that was read.
  int task = -1;

  bool operator==(const TReadingNote&) const = default;
};

// Sets line and column of every note from its offset in document.
void PlaceNotes(std::string_view document, std::vector<TReadingNote>& notes);

// The note in English, for the log and zarncheck: "unclosed tag <command>".
std::string DescribeNote(const TReadingNote& note);
// The note in Japanese, ANSI, with its place: "3行5列: タグ<command>に「>」がありません".
std::string DescribeNoteJapanese(ISystem& system, const TReadingNote& note);

// The reading's one info line for notes, none when empty: how many, and the first.
std::string NotesLogLine(const std::string& path, const std::vector<TReadingNote>& notes);
// The same for the window, ANSI: the first note with its place, and how many more.
std::string NotesSummaryJapanese(ISystem& system, const std::vector<TReadingNote>& notes);

}  // namespace zarn
