#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reading_notes.h"
#include "engine/system.h"

namespace zarn {

// Where an attribute's value stands in the document: its bytes and the quote
// around them (0 when unquoted). A quoted value cut off by the end of its tag
// ends there, without its closing quote.
struct TXmlAttributeSpan {
  size_t valueStart = 0;
  size_t valueEnd = 0;
  char quote = 0;
};

// What normalising does to text: trims spaces, tabs, CRs and LFs and packs
// each inner run of them into one space, in place.
void NormalizeWhiteSpace(std::string& text);

enum TXmlPartKind : std::uint8_t {
  pkNone,  // before the first part and after the last
  pkXmlDeclaration,
  pkComment,
  pkProcessingInstruction,
  pkDoctype,
  pkStartTag,
  pkEmptyTag,
  pkEndTag,
  pkText,
  pkCData,
};

// A lenient XML pull parser over a document held in memory. It never rejects
// a document: what breaks the XML rules is read as far as it makes sense, and
// a part cut off by the end of the document ends there. The document ends at
// its first zero byte.
//
// The five predefined entities and numeric character references are resolved
// in text and attribute values; a numeric reference stands for a Unicode
// character and comes out in the ANSI code page. Any processing instruction
// whose target starts with "xml" counts as an XML declaration. Only
// "<!DOCTYPE" follows quotes and an internal subset; any other "<!" that is
// no comment or CDATA section is read as a comment up to the first ">".
//
// Where it reads by guess (a tag without ">", an end tag that closes no open
// element or skips one, an element left open, a part cut off by the end,
// anything outside the root element, an unknown reference) it takes a note;
// the first element is the root. Notes cost nothing while the document is
// well formed.
class TXmlParser {
 public:
  explicit TXmlParser(ISystem& system);
  virtual ~TXmlParser() = default;
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  // The whole file, read while others may use it; a file that cannot be
  // opened is an empty document.
  void LoadFromFile(const std::string& path);
  void LoadFromBuffer(std::string document);

  // When on, text is trimmed of spaces, tabs, CRs and LFs, each inner run of
  // them becomes one space, and text left empty is skipped.
  void SetNormalize(bool on) { FNormalize = on; }
  bool Normalize() const { return FNormalize; }

  // Back to the start of the document.
  void StartScan();
  // Moves to the next part; false at the end of the document.
  bool Scan();

  TXmlPartKind PartKind() const { return FPartKind; }
  // The most recent tag's name or processing instruction's target; emptied by
  // an XML declaration or a document type declaration, kept by text, CDATA
  // and comments.
  const std::string& Name() const { return FName; }
  // Decoded text of a text or CDATA part; the raw inner text of a comment,
  // processing instruction or document type declaration; empty for tags.
  const std::string& Content() const { return FContent; }
  // An attribute of the current tag (or XML declaration) by its exact name;
  // empty when missing.
  std::string Attribute(std::string_view name) const;
  // The encoding named by the last XML declaration, as written.
  const std::string& DeclaredEncoding() const { return FDeclaredEncoding; }
  // The current part's first byte and the byte after it, as offsets in the
  // document; text skipped before it (white space when normalising) is not
  // part of it.
  size_t PartStart() const { return FPartStart; }
  size_t PartEnd() const { return FPosition; }
  // The value of the current tag's first attribute of that name; none when
  // the tag has no such attribute.
  std::optional<TXmlAttributeSpan> AttributeSpan(std::string_view name) const;
  // The places read by guess so far, in the order found, without their lines;
  // at the end of the document each element still open adds one.
  const std::vector<TReadingNote>& Notes() const { return FNotes; }
  // Marks the notes taken since the given count as the task's.
  void AssignNotesToTask(std::size_t since, int task);
  // The notes with their lines and columns.
  std::vector<TReadingNote> PlacedNotes() const;

 protected:
  // Turns a piece of document text into the program's text encoding: each
  // stretch of text between references, each CDATA section and each
  // attribute value. The base takes the bytes as they are.
  virtual std::string DecodeText(std::string_view source);
  ISystem& System() const { return FSystem; }
  void Note(TReadingNoteKind kind, std::size_t offset, std::string_view name = {},
            std::string_view other = {});
  // Where a piece of the document that DecodeText is given stands in it; a
  // piece put together from it stands at the current part.
  std::size_t OffsetOf(std::string_view piece) const;

 private:
  struct AttributeSlot {
    std::string name;
    std::string value;
    TXmlAttributeSpan span;
  };

  ISystem& FSystem;
  std::string FBuffer;
  std::string_view FDocument;  // FBuffer up to its first zero byte
  // What the scanner looks at: the document itself, or a copy in which the
  // bytes of ISO-2022-JP characters are masked, so that they never count as
  // markup. Texts are always taken from FDocument at the same offsets.
  std::string FMaskedBuffer;
  bool FMaskedBufferReady = false;
  std::string_view FMarkup;
  size_t FPosition = 0;
  size_t FPartStart = 0;
  bool FNormalize = false;

  TXmlPartKind FPartKind = pkNone;
  std::string FName;
  std::string FContent;
  std::string FDeclaredEncoding;
  // Slots are reused from tag to tag to spare allocations.
  std::vector<AttributeSlot> FAttributes;
  size_t FAttributeCount = 0;
  // The elements open, innermost last, with their start tags' offsets; the
  // names' strings are reused from tag to tag.
  std::vector<std::string> FOpenNames;
  std::vector<size_t> FOpenStarts;
  size_t FOpenCount = 0;
  bool FRootSeen = false;
  bool FEndNoted = false;
  std::vector<TReadingNote> FNotes;

  bool ScanPart();
  void FollowDeclaredEncoding();
  void ScanMarkup();
  void ScanProcessingInstruction();
  void ScanComment();
  void ScanCData();
  void ScanDoctype();
  void ScanUnknownDeclaration();
  void ScanEndTag();
  void ScanTag();
  bool ScanText();
  // How a tag's attributes ended: at its ">" or "/>", or not.
  struct TagClose {
    bool closed = false;
    bool empty = false;
  };
  size_t ScanAttributes(size_t from, size_t end, bool decode, TagClose& close);
  void OpenElement(size_t start);
  void CloseElement(size_t start);
  void NoteAtEnd();
  void NoteTextOutsideRoot(std::string_view raw, size_t start);
  void NoteUnknownReference(std::string_view markup, size_t offset);
  void AddAttribute(std::string_view name, std::string_view markup, std::string_view value,
                    bool decode, const TXmlAttributeSpan& span);
  void AppendDecoded(std::string& out, std::string_view source);
  std::string CharacterText(std::uint32_t codePoint);
};

}  // namespace zarn
