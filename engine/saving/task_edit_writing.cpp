/*
 * Turns one task edit into replacements of byte ranges in the schedule file and joins them with
 * the untouched bytes. Run checks that the layout matches the shown tasks, hands the edit to Add,
 * Change or Delete, and then has Apply build the new file. Those three only collect splices, whose
 * offsets refer to the old document, and Add and Change also record the texts the file will then
 * give. What cannot be written ends in Refuse before a result exists.
 */
#include "engine/saving/task_edit_writing.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/errors.h"
#include "engine/format.h"
#include "engine/refusal.h"
#include "engine/saving/schedule_text_encoding.h"
#include "engine/saving/task_value_markup.h"
#include "engine/schedule_vocabulary.h"
#include "engine/task_text.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

const char* EncodingName(TScheduleEncoding encoding) {
  switch (encoding) {
    case seUtf8:
      return "UTF-8";
    case seIso2022Jp:
      return "ISO-2022-JP";
    case seEucJp:
      return "EUC-JP";
    case seAnsi:
      break;
  }
  return "ANSI";
}

// ' name="markup"', the task's name attribute with its value's markup.
std::string NameAttributeMarkup(const std::string& markup) {
  // Appended: GCC 12 takes a chain of + here for an overlap.
  std::string attribute = " ";
  attribute.append(kNameAttribute).append("=\"").append(markup).append("\"");
  return attribute;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The dialog's texts as the file should give them: the task keeps its five
// schedule fields without outer blanks, so they are written that way.
TTaskTexts AsWritten(const TTaskTexts& typed) {
  TTaskTexts texts = typed;
  for (const TTaskValue value : kTaskValues) {
    // Name, command and other values outside the schedule fields keep their outer blanks; in an
    // element these lead to a CDATA section.
    if (IsScheduleField(value)) TaskValueText(texts, value) = Trim(TaskValueText(typed, value));
  }
  return texts;
}

// One replacement of old bytes [start, end) by text.
struct Splice {
  // Equal start and end make a pure insertion, and an empty text makes a deletion.
  std::size_t start;
  std::size_t end;
  std::string text;
};

// Serves a single edit: Run is called once, since splices pile up in FSplices. The inputs are held
// by reference and must outlive the object.
class TaskEditWriting {
 public:
  TaskEditWriting(ISystem& system, const std::string& path, const std::string& document,
                  const TScheduleLayout& layout, const std::vector<TTaskTexts>& shownTexts,
                  const TTaskEdit& edit)
      : FSystem(system),
        FPath(path),
        FDocument(document),
        FShown(shownTexts),
        FEdit(edit),
        FLayout(layout) {}

  TTaskEditResult Run();

 private:
  // A new child of a task: its value and its element, encoded.
  struct NewChild {
    TTaskValue value;
    std::string element;
  };

  ISystem& FSystem;
  const std::string& FPath;
  // The old bytes stay unmodified, so the offsets in FLayout hold while splices are collected.
  const std::string& FDocument;
  const std::vector<TTaskTexts>& FShown;
  const TTaskEdit& FEdit;
  const TScheduleLayout& FLayout;
  std::vector<Splice> FSplices;
  // Filled by Add and Change; after a delete it keeps its initial state.
  TTaskTexts FFileTexts;

  void Change(const TTaskLayout& task, const TTaskTexts& shown);
  void Add();
  void Delete(const TTaskLayout& task);
  void WriteName(const TTaskLayout& task, const std::string& name);
  void WriteElementValue(const TTaskLayout& task, TTaskValue value, const std::string& text);
  void AddChildren(const TTaskLayout& task, const std::vector<NewChild>& children);
  void InsertLines(std::size_t anchor, std::size_t close, const std::vector<std::string>& lines,
                   const std::string& indent, const std::string& closeIndent);
  std::string ContentMarkup(TScheduleEncoding encoding, TTaskValue value, const std::string& text);
  std::string ValueElement(TScheduleEncoding encoding, TTaskValue value, const std::string& text);
  std::string IndentUnit() const;
  std::string TaskIndent(const TTaskLayout& task) const;
  std::string ChildIndent(const TTaskLayout& task) const;
  std::string Apply(TByteRange& replaced) const;
  void CheckWritable(TScheduleEncoding encoding, TTaskValue value, const std::string& text);
};

TTaskEditResult TaskEditWriting::Run() {
  // Shown tasks and task elements are paired by index, so with unequal counts an edit could hit
  // the wrong task.
  if (!FLayout.sound || FLayout.tasks.size() != FShown.size()) {
    Refuse(FSystem, kUnusualStructure, FPath);
  }
  TTaskEditResult result;
  if (FEdit.kind == TaskEditKind::ekAdd) {
    Add();
    // The new task follows the last one, so its index is the old count: 3 when there were tasks 0
    // to 2.
    result.taskIndex = FShown.size();
  } else {
    if (FEdit.taskIndex >= FShown.size()) {
      Refuse(FSystem, u"編集するタスクが設定ファイル( %s )に見つかりません。設定ファイルを開き直してください。",
             FPath);
    }
    const TTaskLayout& task = FLayout.tasks[FEdit.taskIndex];
    if (FEdit.kind == TaskEditKind::ekDelete) {
      Delete(task);
    } else {
      Change(task, FShown[FEdit.taskIndex]);
      result.taskIndex = FEdit.taskIndex;
    }
  }
  result.bytes = Apply(result.replaced);
  result.fileTexts = FFileTexts;
  return result;
}

// Compares each typed value with the shown one and acts on the differences. Values that have an
// element are written into it, while missing ones are gathered in value order so that AddChildren
// can place neighbours together.
void TaskEditWriting::Change(const TTaskLayout& task, const TTaskTexts& shown) {
  const TTaskTexts typed = AsWritten(FEdit.texts);
  FFileTexts = shown;
  // A task without a name shows its command's.
  if (task.nameText.empty()) FFileTexts.name.clear();
  std::vector<NewChild> children;
  for (const TTaskValue value : kTaskValues) {
    const std::string& text = TaskValueText(typed, value);
    // A nameless task that runs "a.exe" shows the name "a.exe". Left untouched, that name is
    // skipped here and FFileTexts.name stays empty, so the task remains nameless in the file.
    if (text == TaskValueText(shown, value)) continue;
    TaskValueText(FFileTexts, value) = text;
    if (value == tvName && !NamesTaskByChild(FLayout.formatVersion)) {
      // Clearing the borrowed name of a nameless task changes nothing in the file, so no empty
      // attribute is added.
      if (!text.empty() || !task.nameText.empty()) WriteName(task, text);
      continue;
    }
    const TValueElement& slot = task.values[value];
    // An existing element is rewritten even when the new value is the default. A missing one is
    // added only for another value, since its absence already stands for the default.
    if (!slot.Missing()) {
      WriteElementValue(task, value, text);
    } else if (text != TaskValueDefault(value)) {
      children.push_back({value, ValueElement(task.encoding, value, text)});
    }
  }
  AddChildren(task, children);
}

void TaskEditWriting::WriteName(const TTaskLayout& task, const std::string& name) {
  // Checked before encoding, which would put a substitute in place of a character it cannot hold.
  CheckWritable(task.encoding, tvName, name);
  const std::string markup = AttributeValueMarkup(FSystem, task.encoding, name);
  if (!task.nameAttribute) {
    // Skips "<" and the element name: for a start tag at 100 and a name of four bytes the
    // attribute goes in at 105, ahead of any others.
    const std::size_t afterElementName = task.startTag.start + 1 + kTaskElement.size();
    FSplices.push_back({afterElementName, afterElementName, NameAttributeMarkup(markup)});
    return;
  }
  const TXmlAttributeSpan& span = *task.nameAttribute;
  // Both quotes are escaped, so the value fits either; an unquoted or
  // unclosed one is left alone.
  if (span.quote == 0 || span.valueEnd >= FDocument.size() || FDocument[span.valueEnd] != span.quote) {
    Refuse(FSystem, kUnusualStructure, FPath);
  }
  FSplices.push_back({span.valueStart, span.valueEnd, markup});
}

void TaskEditWriting::WriteElementValue(const TTaskLayout& task, TTaskValue value,
                                        const std::string& text) {
  const TValueElement& slot = task.values[value];
  // An element that is present but not writable is refused; treating it as missing would give the
  // task a second element for the same value.
  if (!slot.Writable()) Refuse(FSystem, kUnusualStructure, FPath);
  const std::string markup = ContentMarkup(task.encoding, value, text);
  // For an empty tag the content range covers the closing "/>", because the replacement brings its
  // own ">" and end tag.
  if (slot.emptyTag) {
    // "<minute/>" becomes "<minute>...</minute>", its attributes kept.
    FSplices.push_back({slot.content.start, slot.content.end,
                        ">" + markup + "</" + TaskValueElement(value) + ">"});
  } else {
    FSplices.push_back({slot.content.start, slot.content.end, markup});
  }
}

// Each new child goes after the nearest value before it (in the order of
// TTaskTexts) that the task holds, or first.
void TaskEditWriting::AddChildren(const TTaskLayout& task, const std::vector<NewChild>& children) {
  if (children.empty()) return;
  const std::string indent = ChildIndent(task);
  const std::string closeIndent = TaskIndent(task);
  // 0 means no anchor yet. Real anchors lie behind a start tag and are greater, so the first child
  // triggers a flush of an empty group, which does nothing.
  std::size_t groupAnchor = 0;
  std::vector<std::string> group;
  // Children with the same anchor go in as one splice. Separate ones would each add a line break
  // for the end tag when the task stands on a single line.
  auto flush = [&] {
    if (!group.empty()) InsertLines(groupAnchor, task.endTagStart, group, indent, closeIndent);
    group.clear();
  };
  for (const NewChild& child : children) {
    std::size_t anchor = task.startTag.end;
    // Only elements of the old file can be anchors. If value 2 is there and 3 and 4 are new, both
    // are anchored to the end of value 2's element and share a group.
    for (int before = static_cast<int>(child.value) - 1; before >= 0; --before) {
      const TValueElement& slot = task.values[static_cast<std::size_t>(before)];
      if (slot.Writable()) {
        anchor = slot.element.end;
        break;
      }
    }
    if (anchor != groupAnchor) flush();
    groupAnchor = anchor;
    group.push_back(child.element);
  }
  flush();
}

// Puts each line on a line of its own after anchor: at the start of the next
// line when only blanks follow anchor on its line, else right after anchor,
// and then close (the parent's end tag) goes to a line of its own too when it
// stood on anchor's line.
void TaskEditWriting::InsertLines(std::size_t anchor, std::size_t close,
                                  const std::vector<std::string>& lines, const std::string& indent,
                                  const std::string& closeIndent) {
  const std::string& lineBreak = FLayout.lineBreak;
  // Looking no further than close keeps a line break behind the parent's end tag from being taken
  // for one inside the parent.
  const std::string_view rest = std::string_view(FDocument).substr(anchor, close - anchor);
  std::size_t blanks = 0;
  while (blanks < rest.size() && IsBlank(rest[blanks])) ++blanks;
  std::string text;
  if (blanks < rest.size() && (rest[blanks] == '\r' || rest[blanks] == '\n')) {
    const bool crLf = rest.substr(blanks, 2) == "\r\n";
    // CR LF counts as one break: anchor 50 with two blanks and CR LF after it gives 54, with a
    // lone LF 53.
    const std::size_t nextLine = anchor + blanks + (crLf ? 2 : 1);
    // Here the break ends each line, so the text that began the next line still begins one.
    for (const std::string& line : lines) text += indent + line + lineBreak;
    FSplices.push_back({nextLine, nextLine, text});
    return;
  }
  for (const std::string& line : lines) text += lineBreak + indent + line;
  // Without a break up to close, the end tag shares anchor's line: "<a></a>" gets the new line
  // after "<a>" and "</a>" on a line below it.
  if (rest.find_first_of("\r\n") == std::string_view::npos) text += lineBreak + closeIndent;
  FSplices.push_back({anchor, anchor, text});
}

// Builds the complete element as text first, then either opens an empty root around it or inserts
// it behind the last task.
void TaskEditWriting::Add() {
  // Tasks after an empty root tag are read all the same, but have no root
  // to go into.
  if (!FLayout.rootFound || (FLayout.rootEmpty && !FLayout.tasks.empty())) {
    Refuse(FSystem, kUnusualStructure, FPath);
  }
  const TTaskTexts typed = AsWritten(FEdit.texts);
  FFileTexts = typed;
  const TScheduleEncoding encoding = FLayout.encodingForNewTask;
  const std::string rootIndent = LineIndent(FDocument, FLayout.rootStartTag.start).value_or("");
  const std::string unit = IndentUnit();
  std::string taskIndent = rootIndent + unit;
  // The last task's indentation is preferred to the computed one, so the new task lines up with
  // its neighbour.
  if (!FLayout.tasks.empty()) {
    taskIndent = LineIndent(FDocument, FLayout.tasks.back().startTag.start).value_or(taskIndent);
  }
  const std::string childIndent = taskIndent + unit;
  const std::string& lineBreak = FLayout.lineBreak;

  std::string element = "<";
  element.append(kTaskElement);
  const bool nameAttribute = !NamesTaskByChild(FLayout.formatVersion);
  if (nameAttribute && !typed.name.empty()) {
    CheckWritable(encoding, tvName, typed.name);
    element += NameAttributeMarkup(AttributeValueMarkup(FSystem, encoding, typed.name));
  }
  element += ">";
  for (const TTaskValue value : kTaskValues) {
    const std::string& text = TaskValueText(typed, value);
    // The name is already in the start tag in this format and must not appear as a child too.
    if (value == tvName && nameAttribute) continue;
    // The command always, so that the task says what it runs.
    if (value != tvCommand && text == TaskValueDefault(value)) continue;
    element += lineBreak + childIndent + ValueElement(encoding, value, text);
  }
  element += lineBreak + taskIndent + "</";
  element.append(kTaskElement).append(">");

  if (FLayout.rootEmpty) {
    // "<zarntab/>" opens up into a start and an end tag around the task.
    const std::size_t slash = FLayout.rootStartTag.end - 2;
    if (FDocument.compare(slash, 2, "/>") != 0) Refuse(FSystem, kUnusualStructure, FPath);
    FSplices.push_back({slash, FLayout.rootStartTag.end,
                        ">" + lineBreak + taskIndent + element + lineBreak + rootIndent + "</" +
                            std::string(kRootElement) + ">"});
    return;
  }
  const std::size_t anchor =
      FLayout.tasks.empty() ? FLayout.rootStartTag.end : FLayout.tasks.back().element.end;
  // A root end tag that does not lie behind the anchor cannot bound the insertion, so the end of
  // the file does.
  const std::size_t close = FLayout.rootEndTagStart >= anchor ? FLayout.rootEndTagStart : FDocument.size();
  // The element counts as one line: InsertLines indents its start, and its inner lines already
  // carry their indentation.
  InsertLines(anchor, close, {element}, taskIndent, rootIndent);
}

// Takes the indentation and line break along only when nothing but blanks stands beside the task;
// otherwise just the element's own bytes go and its neighbours stay.
void TaskEditWriting::Delete(const TTaskLayout& task) {
  std::size_t start = task.element.start;
  std::size_t end = task.element.end;
  if (const auto indent = LineIndent(FDocument, start)) {
    std::size_t after = end;
    while (after < FDocument.size() && IsBlank(FDocument[after])) ++after;
    const std::string_view rest = std::string_view(FDocument).substr(after);
    if (rest.empty() || rest[0] == '\r' || rest[0] == '\n') {
      start -= indent->size();
      // An element from 20 to 60 with two blanks before it and CR LF after it makes the range 18
      // to 62. At the end of the file there is no break to include.
      end = after + (rest.starts_with("\r\n") ? 2 : rest.empty() ? 0 : 1);
    }
  }
  FSplices.push_back({start, end, {}});
}

std::string TaskEditWriting::ContentMarkup(TScheduleEncoding encoding, TTaskValue value,
                                           const std::string& text) {
  CheckWritable(encoding, value, text);
  // When the default is not empty, an empty element would read as that default, so the markup has
  // to say explicitly that the value is empty.
  const bool emptyReadsAsDefault = *TaskValueDefault(value) != '\0';
  const auto markup = ElementContentMarkup(FSystem, encoding, text, emptyReadsAsDefault);
  if (!markup) {
    Refuse(FSystem,
           u"タスク「%s」の%sは、前後や続けての空白・タブ・改行と「]]>」を両方含むため、"
           u"そのままでは保存できません。",
           TaskTextForLog(FSystem, FEdit.texts.name), FSystem.WideToAnsi(InfoOf(value).label));
  }
  return *markup;
}

std::string TaskEditWriting::ValueElement(TScheduleEncoding encoding, TTaskValue value,
                                          const std::string& text) {
  const std::string element = TaskValueElement(value);
  return "<" + element + ">" + ContentMarkup(encoding, value, text) + "</" + element + ">";
}

void TaskEditWriting::CheckWritable(TScheduleEncoding encoding, TTaskValue value,
                                    const std::string& text) {
  const auto character = UnwritableCharacter(FSystem, encoding, text);
  if (!character) return;
  // The command identifies the task in the message when no name was typed.
  const std::string& name = FEdit.texts.name.empty() ? FEdit.texts.command : FEdit.texts.name;
  // The message is ANSI text: a character outside the code page shows as its code point.
  Refuse(FSystem, u"タスク「%s」の%sの文字「%s」は、設定ファイル( %s )の文字コード %s では保存できません。",
         TaskTextForLog(FSystem, name), FSystem.WideToAnsi(InfoOf(value).label), TaskTextForLog(FSystem, *character),
         FPath, EncodingName(encoding));
}

// What one level of indentation is in this file: what a task's children have
// beyond the task, else a task's own indentation, else two spaces.
std::string TaskEditWriting::IndentUnit() const {
  for (const TTaskLayout& task : FLayout.tasks) {
    const auto own = LineIndent(FDocument, task.startTag.start);
    // A task at two blanks with children at four gives a unit of two. Where the child's
    // indentation does not begin with the task's, as when tabs and blanks differ, there is no
    // usable difference and the next task is tried.
    if (own && task.childIndent && task.childIndent->size() > own->size() &&
        task.childIndent->starts_with(*own)) {
      return task.childIndent->substr(own->size());
    }
  }
  // A second pass, so that a measured difference in any task wins over the plain indentation of an
  // earlier one.
  for (const TTaskLayout& task : FLayout.tasks) {
    const auto own = LineIndent(FDocument, task.startTag.start);
    if (own && !own->empty()) return *own;
  }
  return "  ";
}

std::string TaskEditWriting::TaskIndent(const TTaskLayout& task) const {
  return LineIndent(FDocument, task.startTag.start).value_or("");
}

std::string TaskEditWriting::ChildIndent(const TTaskLayout& task) const {
  // Lining up with the children already there takes precedence over the file's general unit.
  if (task.childIndent) return *task.childIndent;
  return TaskIndent(task) + IndentUnit();
}

std::string TaskEditWriting::Apply(TByteRange& replaced) const {
  std::vector<Splice> splices = FSplices;
  // Changed values are collected in value order and new children last, which need not be the order
  // in the file. Stability keeps insertions at the same offset as they were collected.
  std::stable_sort(splices.begin(), splices.end(),
                   [](const Splice& a, const Splice& b) { return a.start < b.start; });
  std::string out;
  out.reserve(FDocument.size() + 256);
  std::size_t copied = 0;
  // Splices [10, 12) and [20, 20) copy the old bytes 0 to 9, 12 to 19 and from 20 on, with the new
  // texts between; replaced becomes 10 to 20.
  for (const Splice& splice : splices) {
    // The ranges must not overlap: a start below copied would wrap this unsigned length.
    out.append(FDocument, copied, splice.start - copied);
    out += splice.text;
    copied = splice.end;
  }
  out.append(FDocument, copied, std::string::npos);
  if (splices.empty()) {
    // An empty range at the end of the file, so that all old bytes count as kept before it.
    replaced = {FDocument.size(), FDocument.size()};
  } else {
    replaced = {splices.front().start, splices.back().end};
  }
  return out;
}

}  // namespace

TTaskEditResult WriteTaskEdit(ISystem& system, const std::string& path, const std::string& document,
                              const std::vector<TTaskTexts>& shownTexts, const TTaskEdit& edit) {
  // The temporary layout lasts until the call returns, which is as long as the writer refers to
  // it.
  return WriteTaskEdit(system, path, document, FindScheduleLayout(system, document), shownTexts,
                       edit);
}

TTaskEditResult WriteTaskEdit(ISystem& system, const std::string& path, const std::string& document,
                              const TScheduleLayout& layout,
                              const std::vector<TTaskTexts>& shownTexts, const TTaskEdit& edit) {
  return TaskEditWriting(system, path, document, layout, shownTexts, edit).Run();
}

std::string UnusualStructureMessage(ISystem& system, const std::string& path) {
  // The wide template is converted first, because Format works on narrow strings.
  return Format(system.WideToAnsi(kUnusualStructure).c_str(), path.c_str());
}

}  // namespace zarn
