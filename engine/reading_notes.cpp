/*
 * Gives reading notes their lines and columns and words them in English or Japanese. PlaceNotes
 * has to run first, since the log line and the public Japanese texts print the positions it fills
 * in; DescribeNote prints none. Japanese patterns pass through the system's WideToAnsi before
 * formatting, while names go in as the bytes they already are. The log line and the summary spell
 * out only the front note and add a count.
 */
#include "engine/reading_notes.h"

#include <algorithm>
#include <numeric>

#include "engine/format.h"

namespace zarn {
namespace {

// A part cut off by the end of the file, in Japanese.
const char16_t* JapanesePart(std::string_view part) {
  // These keys have to equal the part names a truncation note carries; a part not listed here is
  // worded as a tag.
  if (part == "comment") return u"コメント";
  if (part == "CDATA section") return u"CDATAセクション";
  if (part == "processing instruction") return u"処理命令";
  if (part == "document type declaration") return u"文書型宣言";
  return u"タグ";
}

std::string English(const TReadingNote& note) {
  const char* name = note.name.c_str();
  // Without a default case a compiler can warn about a kind that has no wording; the count
  // enumerator is listed to keep the switch complete.
  switch (note.kind) {
    case rnUnclosedTag:
      return Format("tag <%s> has no \">\"; it ends before the next \"<\"", name);
    case rnUnclosedElement:
      return Format("<%s> is never closed", name);
    case rnMismatchedEndTag:
      if (note.other.empty()) return Format("</%s> closes no open element", name);
      return Format("</%s> where </%s> was expected", name, note.other.c_str());
    case rnTruncated:
      // For a truncation, name holds the kind of part, and other, when set, the name that part
      // bears.
      if (note.other.empty()) return Format("the file ends inside a %s", name);
      return Format("the file ends inside the %s <%s>", name, note.other.c_str());
    case rnOutsideRoot:
      if (note.name.empty()) return "text outside the root element";
      return Format("element <%s> outside the root element", name);
    case rnUnknownEntity:
      return Format("unknown entity %s, taken as written", name);
    case rnInvalidBytes:
      return Format("bytes invalid in %s", name);
    case rnNoteKindCount:
      break;
  }
  return "unexpected markup";
}

std::string Japanese(ISystem& system, const TReadingNote& note) {
  // Format works on bytes, so each wide pattern is converted first; the converted string lives
  // until the whole return expression is done, which keeps its c_str() valid.
  auto text = [&system](const char16_t* format) { return system.WideToAnsi(format); };
  const char* name = note.name.c_str();
  switch (note.kind) {
    case rnUnclosedTag:
      return Format(text(u"タグ<%s>に「>」がありません").c_str(), name);
    case rnUnclosedElement:
      return Format(text(u"<%s>が閉じられていません").c_str(), name);
    case rnMismatchedEndTag:
      if (note.other.empty())
        return Format(text(u"</%s>に対応する開始タグがありません").c_str(), name);
      return Format(text(u"</%s>の位置には</%s>が必要です").c_str(), name, note.other.c_str());
    case rnTruncated:
      // Only a cut-off element is named; for other parts the Japanese text gives the kind alone.
      if (note.name == "element") {
        return Format(text(u"ファイルが<%s>の途中で終わっています").c_str(), note.other.c_str());
      }
      return Format(text(u"ファイルが%sの途中で終わっています").c_str(),
                    text(JapanesePart(note.name)).c_str());
    case rnOutsideRoot:
      if (note.name.empty()) return text(u"ルート要素の外に文字があります");
      return Format(text(u"ルート要素の外に要素<%s>があります").c_str(), name);
    case rnUnknownEntity:
      return Format(text(u"不明な実体参照%sをそのまま読みました").c_str(), name);
    case rnInvalidBytes:
      return Format(text(u"%sとして正しくないバイト列があります").c_str(), name);
    case rnNoteKindCount:
      break;
  }
  return {};
}

}  // namespace

void PlaceNotes(std::string_view document, std::vector<TReadingNote>& notes) {
  // One pass over the bytes for all the notes, in the order of their offsets.
  std::vector<size_t> order(notes.size());
  // Sorts indices, not notes, so the caller's list keeps its order while the scan below moves only
  // forward.
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&notes](size_t a, size_t b) { return notes[a].offset < notes[b].offset; });
  size_t at = 0;
  int line = 1;
  size_t lineStart = 0;
  for (const size_t index : order) {
    TReadingNote& note = notes[index];
    // An offset past the end is placed at the end.
    const size_t offset = std::min(note.offset, document.size());
    for (; at < offset; ++at) {
      const char c = document[at];
      // CR LF, LF and a CR alone each end a line.
      if (c == '\n' || (c == '\r' && (at + 1 >= document.size() || document[at + 1] != '\n'))) {
        ++line;
        lineStart = at + 1;
      }
    }
    note.line = line;
    // Columns count bytes from 1, so a character of two bytes takes two columns.
    note.column = static_cast<int>(offset - lineStart) + 1;
  }
}

std::string DescribeNote(const TReadingNote& note) { return English(note); }

std::string DescribeNoteJapanese(ISystem& system, const TReadingNote& note) {
  return Format(system.WideToAnsi(u"%d行%d列: %s").c_str(), note.line, note.column,
                Japanese(system, note).c_str());
}

std::string NotesLogLine(const std::string& path, const std::vector<TReadingNote>& notes) {
  if (notes.empty()) return {};
  // This is the front of the list, which need not be the earliest place in the document.
  const TReadingNote& first = notes.front();
  return Format(
      "%s not well-formed: %d place(s) read by guess, the first at line %d, column %d: %s.",
      path.c_str(), static_cast<int>(notes.size()), first.line, first.column,
      English(first).c_str());
}

std::string NotesSummaryJapanese(ISystem& system, const std::vector<TReadingNote>& notes) {
  if (notes.empty()) return {};
  std::string text = DescribeNoteJapanese(system, notes.front());
  // Three notes give the first in full and a count of two others; a single note gets no count.
  if (notes.size() > 1) {
    text +=
        Format(system.WideToAnsi(u"(ほか %d か所)").c_str(), static_cast<int>(notes.size() - 1));
  }
  return text;
}

}  // namespace zarn
