#include "engine/file/xml_pull_parser.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/file/jconvert.h"
#include "engine/task_text.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
// Stands in for a masked byte: no markup, no white space, no zero.
constexpr char kMaskedByte = 0x7F;

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsStatefulJapanese(std::string_view encoding) {
  const std::string upper = AsciiUpperCase(encoding);
  return upper == "ISO-2022-JP" || upper == "JIS";
}

template <typename What>
size_t FindOr(std::string_view text, What what, size_t from, size_t fallback) {
  const size_t found = text.find(what, from);
  return found == std::string_view::npos ? fallback : found;
}

// One resolved reference: its length in the document and the character it
// stands for.
struct Reference {
  size_t length;
  std::uint32_t codePoint;
};

// "#" digits or "#x" hex-digits; numbers beyond Unicode saturate just above
// its last code point.
std::optional<std::uint32_t> NumericReferenceValue(std::string_view body) {
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (value > kLastCodePoint) value = kLastCodePoint + 1;
  }
  return value;
}

// The reference at the start of `text` (which begins with "&"); none when the
// "&" starts nothing we know, and it is then taken as written.
std::optional<Reference> ReadReference(std::string_view text) {
  size_t end = 1;
  while (end < text.size() && (IsAsciiAlphanumeric(text[end]) || text[end] == '#')) ++end;
  if (end >= text.size() || text[end] != ';') return std::nullopt;
  const std::string_view body = text.substr(1, end - 1);
  const size_t length = end + 1;
  if (body == "lt") return Reference{length, '<'};
  if (body == "gt") return Reference{length, '>'};
  if (body == "amp") return Reference{length, '&'};
  if (body == "apos") return Reference{length, '\''};
  if (body == "quot") return Reference{length, '"'};
  if (body.empty() || body[0] != '#') return std::nullopt;
  const auto value = NumericReferenceValue(body);
  if (!value) return std::nullopt;
  return Reference{length, *value};
}

}  // namespace

void NormalizeWhiteSpace(std::string& text) {
  size_t written = 0;
  bool spacePending = false;
  for (char c : text) {
    if (IsWhiteSpace(c)) {
      spacePending = written > 0;
    } else {
      if (spacePending) text[written++] = ' ';
      spacePending = false;
      text[written++] = c;
    }
  }
  text.resize(written);
}

TXmlParser::TXmlParser(ISystem& system) : FSystem(system) {}

void TXmlParser::LoadFromFile(const std::string& path) { LoadFromBuffer(FSystem.LoadFile(path)); }

void TXmlParser::LoadFromBuffer(std::string document) {
  FBuffer = std::move(document);
  FDocument = std::string_view(FBuffer.data(), std::strlen(FBuffer.c_str()));
  FMaskedBuffer.clear();
  FMaskedBufferReady = false;
  StartScan();
}

void TXmlParser::StartScan() {
  FPosition = 0;
  FPartStart = 0;
  FPartKind = pkNone;
  FName.clear();
  FContent.clear();
  FDeclaredEncoding.clear();
  FAttributeCount = 0;
  FMarkup = FDocument;
  FOpenCount = 0;
  FRootSeen = false;
  FEndNoted = false;
  FNotes.clear();
}

bool TXmlParser::Scan() {
  const size_t notesBefore = FNotes.size();
  const bool found = ScanPart();
  // A part's notes in the order of their places: a text's bytes are decoded
  // after the references in it are looked at. The notes at the end stay as
  // they come: first that the file was cut off.
  if (found && FNotes.size() > notesBefore + 1) {
    std::stable_sort(
        FNotes.begin() + static_cast<std::ptrdiff_t>(notesBefore), FNotes.end(),
        [](const TReadingNote& a, const TReadingNote& b) { return a.offset < b.offset; });
  }
  return found;
}

bool TXmlParser::ScanPart() {
  for (;;) {
    FAttributeCount = 0;
    if (FPosition >= FDocument.size()) {
      if (!FEndNoted) NoteAtEnd();
      FPartKind = pkNone;
      FContent.clear();
      return false;
    }
    FPartStart = FPosition;
    if (FMarkup[FPosition] == '<') {
      ScanMarkup();
      return true;
    }
    if (ScanText()) return true;
  }
}

std::string TXmlParser::Attribute(std::string_view name) const {
  for (size_t i = 0; i < FAttributeCount; ++i) {
    if (FAttributes[i].name == name) return FAttributes[i].value;
  }
  return {};
}

std::optional<TXmlAttributeSpan> TXmlParser::AttributeSpan(std::string_view name) const {
  for (size_t i = 0; i < FAttributeCount; ++i) {
    if (FAttributes[i].name == name) return FAttributes[i].span;
  }
  return std::nullopt;
}

std::string TXmlParser::DecodeText(std::string_view source) { return std::string(source); }

void TXmlParser::AssignNotesToTask(std::size_t since, int task) {
  for (size_t i = since; i < FNotes.size(); ++i) {
    if (FNotes[i].task < 0) FNotes[i].task = task;
  }
}

std::vector<TReadingNote> TXmlParser::PlacedNotes() const {
  std::vector<TReadingNote> notes = FNotes;
  PlaceNotes(FDocument, notes);
  return notes;
}

void TXmlParser::Note(TReadingNoteKind kind, std::size_t offset, std::string_view name,
                      std::string_view other) {
  TReadingNote& note = FNotes.emplace_back();
  note.kind = kind;
  note.offset = offset;
  note.name.assign(name);
  note.other.assign(other);
}

std::size_t TXmlParser::OffsetOf(std::string_view piece) const {
  const char* const begin = FDocument.data();
  if (piece.data() >= begin && piece.data() <= begin + FDocument.size()) {
    return static_cast<size_t>(piece.data() - begin);
  }
  return FPartStart;
}

void TXmlParser::OpenElement(size_t start) {
  if (FOpenCount == 0 && FRootSeen) Note(rnOutsideRoot, start, FName);
  FRootSeen = true;
  if (FOpenCount == FOpenNames.size()) {
    FOpenNames.emplace_back();
    FOpenStarts.emplace_back();
  }
  FOpenNames[FOpenCount].assign(FName);
  FOpenStarts[FOpenCount] = start;
  ++FOpenCount;
}

// An end tag closes the innermost open element of its name and every element
// inside it, which were left open; one that matches none closes nothing.
void TXmlParser::CloseElement(size_t start) {
  for (size_t i = FOpenCount; i-- > 0;) {
    if (FOpenNames[i] != FName) continue;
    for (size_t inner = i + 1; inner < FOpenCount; ++inner) {
      Note(rnUnclosedElement, FOpenStarts[inner], FOpenNames[inner]);
    }
    FOpenCount = i;
    return;
  }
  Note(rnMismatchedEndTag, start, FName,
       FOpenCount > 0 ? std::string_view(FOpenNames[FOpenCount - 1]) : std::string_view());
}

void TXmlParser::NoteAtEnd() {
  FEndNoted = true;
  // A file that ends with elements open was cut off, unless its last part
  // already says so.
  const bool lastPartCut =
      !FNotes.empty() && FNotes.back().kind == rnTruncated && FNotes.back().offset == FPartStart;
  if (FOpenCount > 0 && !lastPartCut) {
    Note(rnTruncated, FDocument.size(), "element", FOpenNames[FOpenCount - 1]);
  }
  for (size_t i = 0; i < FOpenCount; ++i) Note(rnUnclosedElement, FOpenStarts[i], FOpenNames[i]);
  FOpenCount = 0;
}

// A byte-order mark at the very start is no text.
void TXmlParser::NoteTextOutsideRoot(std::string_view raw, size_t start) {
  size_t i = 0;
  if (start == 0 && raw.starts_with("\xEF\xBB\xBF")) i = 3;
  while (i < raw.size() && IsWhiteSpace(raw[i])) ++i;
  if (i < raw.size()) Note(rnOutsideRoot, start + i);
}

void TXmlParser::NoteUnknownReference(std::string_view markup, size_t offset) {
  constexpr size_t kLongestShown = 32;
  size_t end = 1;
  while (end < markup.size() && end < kLongestShown &&
         (IsAsciiAlphanumeric(markup[end]) || markup[end] == '#')) {
    ++end;
  }
  if (end < markup.size() && markup[end] == ';') ++end;
  Note(rnUnknownEntity, offset, markup.substr(0, end));
}

// ISO-2022-JP characters may hold the bytes of "<", "&" or a quote; the
// scanner must not see them while that encoding is declared. Other encodings
// never put markup bytes inside a character. The masked copy is made once per
// document, so that declarations cost nothing however many there are.
void TXmlParser::FollowDeclaredEncoding() {
  if (!IsStatefulJapanese(FDeclaredEncoding)) {
    FMarkup = FDocument;
    return;
  }
  if (!FMaskedBufferReady) {
    FMaskedBuffer = MaskIso2022JpCharacters(FDocument, kMaskedByte);
    FMaskedBufferReady = true;
  }
  FMarkup = FMaskedBuffer;
}

void TXmlParser::ScanMarkup() {
  const std::string_view rest = FMarkup.substr(FPosition);
  FContent.clear();
  if (rest.starts_with("<?")) {
    ScanProcessingInstruction();
  } else if (rest.starts_with("<!--")) {
    ScanComment();
  } else if (rest.starts_with("<![CDATA[")) {
    ScanCData();
  } else if (rest.starts_with("<!DOCTYPE")) {
    ScanDoctype();
  } else if (rest.starts_with("<!")) {
    ScanUnknownDeclaration();
  } else if (rest.starts_with("</")) {
    ScanEndTag();
  } else {
    ScanTag();
  }
}

void TXmlParser::ScanProcessingInstruction() {
  const size_t close = FindOr(FMarkup, "?>", FPosition + 2, FMarkup.size());
  if (close == FMarkup.size()) Note(rnTruncated, FPosition, "processing instruction");
  size_t targetEnd = FPosition + 2;
  while (targetEnd < close && !IsWhiteSpace(FMarkup[targetEnd])) ++targetEnd;
  const std::string_view target = FDocument.substr(FPosition + 2, targetEnd - FPosition - 2);
  const size_t next = std::min(close + 2, FMarkup.size());
  // Anything that starts like a declaration counts as one, so a style-sheet
  // instruction names the encoding too.
  if (target.starts_with("xml")) {
    FPartKind = pkXmlDeclaration;
    FName.clear();
    TagClose unused;
    ScanAttributes(targetEnd, close, false, unused);
    FDeclaredEncoding = Attribute("encoding");
    FPosition = next;
    FollowDeclaredEncoding();
    return;
  }
  FPartKind = pkProcessingInstruction;
  FName.assign(target);
  size_t bodyStart = targetEnd;
  while (bodyStart < close && IsWhiteSpace(FMarkup[bodyStart])) ++bodyStart;
  FContent.assign(FDocument.substr(bodyStart, close - bodyStart));
  FPosition = next;
}

void TXmlParser::ScanComment() {
  const size_t bodyStart = FPosition + 4;
  const size_t close = FindOr(FMarkup, "-->", bodyStart, FMarkup.size());
  if (close == FMarkup.size()) Note(rnTruncated, FPosition, "comment");
  FPartKind = pkComment;
  FContent.assign(FDocument.substr(bodyStart, close - bodyStart));
  FPosition = std::min(close + 3, FMarkup.size());
}

void TXmlParser::ScanCData() {
  const size_t bodyStart = FPosition + 9;
  const size_t close = FindOr(FMarkup, "]]>", bodyStart, FMarkup.size());
  if (close == FMarkup.size()) Note(rnTruncated, FPosition, "CDATA section");
  if (FOpenCount == 0)
    NoteTextOutsideRoot(FDocument.substr(bodyStart, close - bodyStart), bodyStart);
  FPartKind = pkCData;
  FContent = DecodeText(FDocument.substr(bodyStart, close - bodyStart));
  FPosition = std::min(close + 3, FMarkup.size());
}

// A mistyped comment or a stray "<!" ends at the first ">", so that it cannot
// swallow the rest of the document.
void TXmlParser::ScanUnknownDeclaration() {
  const size_t bodyStart = FPosition + 2;
  const size_t close = FindOr(FMarkup, '>', bodyStart, FMarkup.size());
  if (close == FMarkup.size()) Note(rnTruncated, FPosition, "comment");
  FPartKind = pkComment;
  FContent.assign(FDocument.substr(bodyStart, close - bodyStart));
  FPosition = std::min(close + 1, FMarkup.size());
}

void TXmlParser::ScanDoctype() {
  // Ends at the first ">" outside quotes, comments and the internal subset.
  const size_t bodyStart = FPosition + 2;
  size_t i = bodyStart;
  int subsetDepth = 0;
  char quote = 0;
  size_t close = FMarkup.size();
  while (i < FMarkup.size()) {
    const char c = FMarkup[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++subsetDepth;
    } else if (c == ']') {
      if (subsetDepth > 0) --subsetDepth;
    } else if (c == '>' && subsetDepth == 0) {
      close = i;
      break;
    } else if (FMarkup.substr(i).starts_with("<!--")) {
      i = std::min(FindOr(FMarkup, "-->", i + 4, FMarkup.size()) + 3, FMarkup.size());
      continue;
    }
    ++i;
  }
  if (close == FMarkup.size()) Note(rnTruncated, FPosition, "document type declaration");
  FPartKind = pkDoctype;
  FName.clear();
  FContent.assign(FDocument.substr(bodyStart, close - bodyStart));
  FPosition = std::min(close + 1, FMarkup.size());
}

void TXmlParser::ScanEndTag() {
  size_t i = FPosition + 2;
  const size_t nameStart = i;
  while (i < FMarkup.size() && !IsWhiteSpace(FMarkup[i]) && FMarkup[i] != '>' &&
         FMarkup[i] != '<') {
    ++i;
  }
  FName.assign(FDocument.substr(nameStart, i - nameStart));
  while (i < FMarkup.size() && FMarkup[i] != '>' && FMarkup[i] != '<') ++i;
  // An unclosed end tag stops before the next tag instead of swallowing it.
  if (i < FMarkup.size() && FMarkup[i] == '>') {
    ++i;
  } else {
    const std::string tag = "/" + FName;
    if (i < FMarkup.size()) {
      Note(rnUnclosedTag, FPosition, tag);
    } else {
      // Cut off by the end: what it would have closed is noted as left open.
      Note(rnTruncated, FPosition, "tag", tag);
    }
  }
  if (i < FMarkup.size() || FMarkup[i - 1] == '>') CloseElement(FPosition);
  FPartKind = pkEndTag;
  FPosition = i;
}

void TXmlParser::ScanTag() {
  size_t i = FPosition + 1;
  const size_t nameStart = i;
  while (i < FMarkup.size() && !IsWhiteSpace(FMarkup[i]) && FMarkup[i] != '>' &&
         FMarkup[i] != '/' && FMarkup[i] != '<') {
    ++i;
  }
  FName.assign(FDocument.substr(nameStart, i - nameStart));
  TagClose close;
  const size_t start = FPosition;
  FPosition = ScanAttributes(i, FMarkup.size(), true, close);
  FPartKind = close.empty ? pkEmptyTag : pkStartTag;
  if (!close.closed) {
    if (FPosition < FMarkup.size()) {
      Note(rnUnclosedTag, start, FName);
    } else {
      // Cut off by the end: no element to leave open as well.
      Note(rnTruncated, start, "tag", FName);
      return;
    }
  }
  if (close.empty) {
    if (FOpenCount == 0 && FRootSeen) Note(rnOutsideRoot, start, FName);
    FRootSeen = true;
  } else {
    OpenElement(start);
  }
}

// Reads attributes from `from` up to the tag's close (or `end`), and returns
// where the tag ends. A "<" outside quotes ends an unclosed tag before it.
size_t TXmlParser::ScanAttributes(size_t from, size_t end, bool decode, TagClose& close) {
  const std::string_view m = FMarkup.substr(0, end);
  size_t i = from;
  for (;;) {
    while (i < m.size() && IsWhiteSpace(m[i])) ++i;
    if (i >= m.size() || m[i] == '<') return i;
    if (m[i] == '>') {
      close.closed = true;
      return i + 1;
    }
    if (m[i] == '/') {
      if (i + 1 < m.size() && m[i + 1] == '>') {
        close.closed = true;
        close.empty = true;
        return i + 2;
      }
      ++i;
      continue;
    }
    const size_t nameStart = i;
    while (i < m.size() && !IsWhiteSpace(m[i]) && m[i] != '=' && m[i] != '>' && m[i] != '/' &&
           m[i] != '<') {
      ++i;
    }
    const size_t nameEnd = i;
    while (i < m.size() && IsWhiteSpace(m[i])) ++i;
    size_t valueStart = i;
    size_t valueEnd = i;
    char quote = 0;
    if (i < m.size() && m[i] == '=') {
      ++i;
      while (i < m.size() && IsWhiteSpace(m[i])) ++i;
      if (i < m.size() && (m[i] == '"' || m[i] == '\'')) {
        quote = m[i];
        valueStart = i + 1;
        valueEnd = FindOr(m, m[i], valueStart, m.size());
        i = std::min(valueEnd + 1, m.size());
      } else {
        valueStart = i;
        while (i < m.size() && !IsWhiteSpace(m[i]) && m[i] != '>' && m[i] != '<' &&
               !m.substr(i).starts_with("/>")) {
          ++i;
        }
        valueEnd = i;
      }
    }
    if (nameEnd > nameStart) {
      AddAttribute(FDocument.substr(nameStart, nameEnd - nameStart),
                   FMarkup.substr(valueStart, valueEnd - valueStart),
                   FDocument.substr(valueStart, valueEnd - valueStart), decode,
                   TXmlAttributeSpan{valueStart, valueEnd, quote});
    }
  }
}

// `markup` and `value` are the same stretch as the scanner and as the
// document have it.
void TXmlParser::AddAttribute(std::string_view name, std::string_view markup,
                              std::string_view value, bool decode, const TXmlAttributeSpan& span) {
  if (FAttributeCount == FAttributes.size()) FAttributes.emplace_back();
  AttributeSlot& slot = FAttributes[FAttributeCount++];
  slot.name.assign(name);
  slot.span = span;
  slot.value.clear();
  if (!decode) {
    slot.value.assign(value);
    return;
  }
  if (markup.find_first_of("&\t\r\n") == std::string_view::npos) {
    AppendDecoded(slot.value, value);
    return;
  }
  // References are resolved before the value is decoded as a whole; only a
  // character beyond ASCII, which is already in the program's encoding, is
  // kept out of the decoding.
  std::string pending;
  size_t i = 0;
  while (i < value.size()) {
    const char c = markup[i];
    if (c == '&') {
      const auto reference = ReadReference(markup.substr(i));
      if (!reference) NoteUnknownReference(markup.substr(i), span.valueStart + i);
      if (reference) {
        if (reference->codePoint < 0x80) {
          pending.push_back(static_cast<char>(reference->codePoint));
        } else {
          AppendDecoded(slot.value, pending);
          pending.clear();
          slot.value += CharacterText(reference->codePoint);
        }
        i += reference->length;
        continue;
      }
    }
    pending.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : value[i]);
    ++i;
  }
  AppendDecoded(slot.value, pending);
}

bool TXmlParser::ScanText() {
  const size_t end = FindOr(FMarkup, '<', FPosition, FMarkup.size());
  const std::string_view markup = FMarkup.substr(FPosition, end - FPosition);
  const std::string_view raw = FDocument.substr(FPosition, end - FPosition);
  const size_t start = FPosition;
  if (FOpenCount == 0) NoteTextOutsideRoot(raw, start);
  FPosition = end;
  FContent.clear();
  // Stretches between references are decoded; what a reference stands for
  // is not.
  size_t stretchStart = 0;
  size_t searchFrom = 0;
  for (;;) {
    const size_t ampersand = markup.find('&', searchFrom);
    if (ampersand == std::string_view::npos) break;
    const auto reference = ReadReference(markup.substr(ampersand));
    if (!reference) {
      NoteUnknownReference(markup.substr(ampersand), start + ampersand);
      searchFrom = ampersand + 1;
      continue;
    }
    AppendDecoded(FContent, raw.substr(stretchStart, ampersand - stretchStart));
    FContent += CharacterText(reference->codePoint);
    stretchStart = searchFrom = ampersand + reference->length;
  }
  if (stretchStart == 0) {
    FContent = DecodeText(raw);
  } else {
    AppendDecoded(FContent, raw.substr(stretchStart));
  }
  if (FNormalize) {
    NormalizeWhiteSpace(FContent);
    if (FContent.empty()) return false;
  }
  FPartKind = pkText;
  return true;
}

void TXmlParser::AppendDecoded(std::string& out, std::string_view source) {
  if (!source.empty()) out += DecodeText(source);
}

// A referenced character as a task text (UTF-8). Numbers that name no
// character give the replacement character.
std::string TXmlParser::CharacterText(std::uint32_t codePoint) {
  if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
  if (codePoint > kLastCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacementCharacter;
  }
  if (codePoint <= 0xFFFF) {
    const char16_t unit = static_cast<char16_t>(codePoint);
    return TaskTextFromWide(std::u16string_view(&unit, 1));
  }
  const std::uint32_t offset = codePoint - 0x10000;
  const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
  return TaskTextFromWide(std::u16string_view(pair, 2));
}

}  // namespace zarn
