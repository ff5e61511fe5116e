/*
 * Turns the parts a pull parser reports into a byte map of the root, its tasks and their values.
 * OnPart classifies the part the parser stands on and then has Track record its offsets, so it
 * must run once per parser step, in document order. The open task and the open value carry the
 * state between parts; a task moves into the layout at its end tag, and Finish hands the layout
 * over. Ambiguous structure clears the sound flag, but the scan goes on.
 */
#include "engine/file/schedule_layout.h"

#include "engine/schedule_vocabulary.h"

namespace zarn {
namespace {

// Later breaks of another kind are ignored. A CR as the last byte gives CR alone; the size check
// keeps the look ahead inside the text.
std::string FirstLineBreak(const std::string& document) {
  const size_t found = document.find_first_of("\r\n");
  if (found == std::string::npos) return "\r\n";
  if (document[found] == '\n') return "\n";
  return found + 1 < document.size() && document[found + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

// Both arguments are kept as references, so they must outlive the scan.
ScheduleLayoutScan::ScheduleLayoutScan(const std::string& document, const TZarntabParser& parser)
    : FDocument(document), FParser(parser) {
  FLayout.lineBreak = FirstLineBreak(FDocument);
  FLayout.rootEndTagStart = FDocument.size();
}

TPartMeaning ScheduleLayoutScan::OnPart() {
  TPartMeaning meaning;
  const std::string& element = FParser.Name();
  switch (FParser.PartKind()) {
    case pkStartTag:
    case pkEmptyTag:
      if (element == kRootElement) {
        meaning.role = TPartRole::prRoot;
      } else if (!FLayout.rootFound) {
        meaning.role = TPartRole::prElementBeforeRoot;
      } else if (element == kTaskElement) {
        meaning.role = TPartRole::prTaskStart;
      }
      break;
    case pkEndTag:
      if (element == kTaskElement) meaning.role = TPartRole::prTaskEnd;
      break;
    case pkText:
    case pkCData:
      // The reader files text under the most recent tag's name, in a task
      // or not.
      if (const auto value = ValueNamed(element)) meaning = {TPartRole::prValueText, *value};
      break;
    default:
      break;
  }
  Track();
  return meaning;
}

void ScheduleLayoutScan::Track() {
  switch (FParser.PartKind()) {
    case pkXmlDeclaration:
      // The parser reports any instruction whose target starts with "xml" this way, so a
      // style-sheet instruction without an encoding puts the tasks after it back to ANSI.
      FEncoding = ScheduleEncodingOf(FParser.DeclaredEncoding());
      // A declaration clears the parser's name, so text after it no longer reaches the open value.
      if (FOpenValue) FTask->values[*FOpenValue].plain = false;
      break;
    case pkStartTag:
    case pkEmptyTag:
      OnStartTag(FParser.PartKind() == pkEmptyTag);
      break;
    case pkEndTag:
      OnEndTag();
      break;
    case pkText:
    case pkCData:
      OnContent();
      break;
    // A comment leaves the parser's name as it was, so the text after it still belongs to the open
    // value.
    case pkComment:
      break;
    default:
      // A processing instruction or document type changes the name the
      // reader files text under.
      if (FOpenValue) FTask->values[*FOpenValue].plain = false;
      break;
  }
}

TScheduleLayout ScheduleLayoutScan::Finish() {
  // Its offsets are 32 bits: a larger file is read, never spliced.
  if (FTask || FDocument.size() > UINT32_MAX) Unsound();
  // This empties the member: call Finish once, after the last part, and do not rely on
  // FormatVersion afterwards.
  return std::move(FLayout);
}

void ScheduleLayoutScan::OnStartTag(bool emptyTag) {
  const std::string& element = FParser.Name();
  if (element == kRootElement) {
    // A second root changes the format version in the middle.
    if (FLayout.rootFound) Unsound();
    FLayout.rootFound = true;
    FLayout.rootEmpty = emptyTag;
    FLayout.rootStartTag = {FParser.PartStart(), FParser.PartEnd()};
    FLayout.formatVersion = FormatVersionOf(FParser.Attribute(kVersionAttribute));
    FLayout.encodingForNewTask = FEncoding;
  }
  if (element == kTaskElement) {
    OnTaskStart(emptyTag);
    return;
  }
  if (!FTask) return;
  // Tried at each child until one begins a line. A tag in the first column gives an empty indent,
  // which also ends the search.
  if (!FTask->childIndent) FTask->childIndent = LineIndent(FDocument, FParser.PartStart());
  if (FOpenValue) FTask->values[*FOpenValue].plain = false;
  if (const auto value = ValueNamed(element)) OnValueTag(*value, emptyTag);
}

void ScheduleLayoutScan::OnTaskStart(bool emptyTag) {
  if (!FLayout.rootFound || FTask) {
    Unsound();
    return;
  }
  // Outside a task an empty one makes no task and changes nothing.
  if (emptyTag) return;
  FTask.emplace();
  FTask->startTag = {FParser.PartStart(), FParser.PartEnd()};
  FTask->element.start = FParser.PartStart();
  FTask->encoding = FEncoding;
  if (!NamesTaskByChild(FLayout.formatVersion)) {
    FTask->nameAttribute = FParser.AttributeSpan(kNameAttribute);
    FTask->nameText = FParser.Attribute(kNameAttribute);
  }
}

void ScheduleLayoutScan::OnValueTag(TTaskValue value, bool emptyTag) {
  TValueElement& slot = FTask->values[value];
  // Repeated elements share one slot: two start and end pairs count 4, which Writable refuses, and
  // the offsets are those of the last.
  ++slot.tagCount;
  slot.emptyTag = emptyTag;
  slot.element = {FParser.PartStart(), FParser.PartEnd()};
  if (emptyTag) {
    // An empty tag at bytes 10 to 20 gets the content 18 to 20; the parser takes a tag as empty
    // only when the slash directly precedes the bracket.
    slot.content = {FParser.PartEnd() - 2, FParser.PartEnd()};
  } else {
    slot.content = {FParser.PartEnd(), FParser.PartEnd()};
    FOpenValue = value;
  }
}

void ScheduleLayoutScan::OnEndTag() {
  const std::string& element = FParser.Name();
  if (element == kRootElement && FLayout.rootFound && !FRootEndSeen) {
    FRootEndSeen = true;
    FLayout.rootEndTagStart = FParser.PartStart();
  }
  if (element == kTaskElement) {
    // The reader makes a task of whatever it holds at any task end tag.
    if (!FTask) {
      Unsound();
      return;
    }
    if (FOpenValue) FTask->values[*FOpenValue].plain = false;
    FOpenValue.reset();
    FTask->endTagStart = FParser.PartStart();
    FTask->element.end = FParser.PartEnd();
    FLayout.tasks.push_back(std::move(*FTask));
    // A moved-from optional still holds a value; without the reset the next task would count as
    // nested.
    FTask.reset();
    FLayout.encodingForNewTask = FEncoding;
    return;
  }
  if (!FTask) return;
  const auto value = ValueNamed(element);
  if (!value) {
    if (FOpenValue) FTask->values[*FOpenValue].plain = false;
    return;
  }
  TValueElement& slot = FTask->values[*value];
  ++slot.tagCount;
  if (FOpenValue == value) {
    slot.content.end = FParser.PartStart();
    slot.element.end = FParser.PartEnd();
  } else {
    slot.plain = false;
    if (FOpenValue) FTask->values[*FOpenValue].plain = false;
  }
  // Cleared after a mismatch too, so a late end tag of the earlier value finds nothing open.
  FOpenValue.reset();
}

// The reader files text under the most recent tag's name: text after a
// value's end tag overrides its content.
void ScheduleLayoutScan::OnContent() {
  if (!FTask) return;
  const auto value = ValueNamed(FParser.Name());
  if (!value) return;
  // Each piece replaces the one before: text "A" followed by a CDATA section "B" leaves "B".
  if (*value == tvName) FTask->nameText = FParser.Content();
  if (FOpenValue != value) FTask->values[*value].plain = false;
}

TScheduleLayout FindScheduleLayout(ISystem& system, const std::string& document) {
  TZarntabParser parser(system);
  // Normalising drops text of blanks alone; otherwise the line break after a value's end tag would
  // count as its text and make it not plain.
  parser.SetNormalize(true);
  parser.LoadFromBuffer(document);
  ScheduleLayoutScan scan(document, parser);
  while (parser.Scan()) scan.OnPart();
  return scan.Finish();
}

std::optional<std::string> LineIndent(const std::string& document, std::size_t offset) {
  size_t start = offset;
  while (start > 0 && (document[start - 1] == ' ' || document[start - 1] == '\t')) --start;
  // The start of the document counts as a line start. With a line feed, two blanks and a tag at
  // offset 3, start stops at 1 and both blanks are returned.
  if (start > 0 && document[start - 1] != '\n' && document[start - 1] != '\r') return std::nullopt;
  return document.substr(start, offset - start);
}

}  // namespace zarn
