#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/file/schedule_text_decoding.h"
#include "engine/file/xml_pull_parser.h"
#include "engine/system.h"
#include "engine/task_values.h"

namespace zarn {

// A stretch of the document: offsets of its first byte and the byte after it.
// Offsets in 32 bits: a task keeps one range pair per value, which in
// size_t would be most of a large schedule's memory, and a schedule file
// is far below 4 GiB.
struct TByteRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  constexpr TByteRange() = default;
  constexpr TByteRange(std::size_t from, std::size_t to)
      : start(static_cast<std::uint32_t>(from)), end(static_cast<std::uint32_t>(to)) {}
};

// Where one value's child element stands in its task.
struct TValueElement {
  // Start, empty and end tags of the value's name in the task: one element
  // has one empty tag or a start and an end tag.
  int tagCount = 0;
  bool emptyTag = false;
  // Only text, CDATA sections and comments between its tags, and no text
  // after its end tag that the reader would take for it.
  bool plain = true;
  // From its "<" to after its end tag, and what lies between its tags (for
  // an empty tag, the "/>" that ends it).
  TByteRange element;
  TByteRange content;

  bool Missing() const { return tagCount == 0; }
  // One element whose content can be replaced without touching anything else.
  bool Writable() const { return plain && (emptyTag ? tagCount == 1 : tagCount == 2); }
};

// One task element as the reader takes it: the start tag of a "task" and the
// end tag that makes the task.
struct TTaskLayout {
  TByteRange element;
  TByteRange startTag;
  std::size_t endTagStart = 0;
  // The encoding in effect at its start tag.
  TScheduleEncoding encoding = seAnsi;
  // The name attribute (not read in a file that names a task by a child).
  std::optional<TXmlAttributeSpan> nameAttribute;
  // The name as the file gives it, before a task falls back to its command.
  std::string nameText;
  std::array<TValueElement, kTaskValueCount> values;
  // The blanks in front of the first child tag that begins a line.
  std::optional<std::string> childIndent;
};

// The schedule file's tasks, in bytes. Not sound when the task elements
// cannot be told apart unambiguously: a second root, an end tag without a
// start tag, a task inside a task, a task left open.
struct TScheduleLayout {
  bool sound = true;
  bool rootFound = false;
  bool rootEmpty = false;
  std::string formatVersion;
  TByteRange rootStartTag;
  // The root's end tag, or the end of the document.
  std::size_t rootEndTagStart = 0;
  std::vector<TTaskLayout> tasks;
  // The encoding in effect where a new task goes: after the last task, or
  // after the root's start tag.
  TScheduleEncoding encodingForNewTask = seAnsi;
  // "\r\n", "\n" or "\r": the first line break of the file, CR LF when it
  // has none.
  std::string lineBreak;
};

// What a part of the document is to the reader.
enum class TPartRole : std::uint8_t {
  prOther,
  // A root start tag: the format version and the log folder.
  prRoot,
  // Another element's tag before any root: the file is no schedule.
  prElementBeforeRoot,
  // A task's start (or empty) tag: a new task's values start from their defaults.
  prTaskStart,
  // Text or CDATA under a value's name: that value's text.
  prValueText,
  // A task's end tag: a task of the values read since its start.
  prTaskEnd,
};
struct TPartMeaning {
  TPartRole role = TPartRole::prOther;
  TTaskValue value = tvName;  // of prValueText
};

// The one structural pass over a schedule file: while the reader's parser
// scans it, it decides what each part is (a root, a task, which value an
// element is) for the reader, and finds where each task and value stands
// for the save, which need not scan the file again.
class ScheduleLayoutScan {
 public:
  // The parser scans document, normalising as the reader does.
  ScheduleLayoutScan(const std::string& document, const TZarntabParser& parser);
  // Takes the part the parser stands on and says what it is.
  TPartMeaning OnPart();
  // The format version of the root read last; empty before the root.
  const std::string& FormatVersion() const { return FLayout.formatVersion; }
  TScheduleLayout Finish();

 private:
  const std::string& FDocument;
  const TZarntabParser& FParser;
  TScheduleLayout FLayout;
  std::optional<TTaskLayout> FTask;
  // The value whose start tag is open in the current task.
  std::optional<TTaskValue> FOpenValue;
  TScheduleEncoding FEncoding = seAnsi;
  bool FRootEndSeen = false;

  // Where the part stands, for the layout.
  void Track();
  void OnStartTag(bool emptyTag);
  void OnTaskStart(bool emptyTag);
  void OnValueTag(TTaskValue value, bool emptyTag);
  void OnEndTag();
  void OnContent();
  void Unsound() { FLayout.sound = false; }
  std::optional<TTaskValue> ValueNamed(const std::string& element) const {
    return TaskValueOfElement(element, FLayout.formatVersion);
  }
};

// Scans the document as the schedule reader does and finds its parts.
TScheduleLayout FindScheduleLayout(ISystem& system, const std::string& document);

// The blanks from the start of the line up to offset, when only blanks stand
// there; none when something else does.
std::optional<std::string> LineIndent(const std::string& document, std::size_t offset);

}  // namespace zarn
