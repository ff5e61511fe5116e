/*
 * Pins down how TXmlParser cuts a document into parts, including malformed ones, which it reads on
 * through instead of rejecting. Most tests load a buffer, let PartsOf call Scan until it returns
 * false, and compare the flattened list of kind, name and content. Attributes and the declared
 * encoding depend on the current part, so those tests step with Scan and query in between.
 * Subclasses that override DecodeText make visible where conversion happens and that normalisation
 * follows it. A fake system supplies the files for the loading tests.
 */
#include "engine/file/xml_pull_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/task_text.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using namespace std::string_literals;

const char* KindName(TXmlPartKind kind) {
  switch (kind) {
    case pkNone: return "none";
    case pkXmlDeclaration: return "decl";
    case pkComment: return "comment";
    case pkProcessingInstruction: return "pi";
    case pkDoctype: return "doctype";
    case pkStartTag: return "start";
    case pkEmptyTag: return "empty";
    case pkEndTag: return "end";
    case pkText: return "text";
    case pkCData: return "cdata";
  }
  // Reached by a value that has no case above; the "?" then shows up as a mismatch in the compared
  // lists.
  return "?";
}

// Shows where the conversion is applied: every decoded piece in brackets.
class BracketingParser : public TXmlParser {
 public:
  using TXmlParser::TXmlParser;

 protected:
  // The brackets reveal the borders of each call: a piece converted in two calls reads [p][q], and
  // one that bypasses conversion has no brackets.
  std::string DecodeText(std::string_view source) override {
    return "[" + std::string(source) + "]";
  }
};

// Each part as "kind name|content".
std::vector<std::string> PartsOf(TXmlParser& parser) {
  // Uses up the parser: a caller that wants to look at a part afterwards must call StartScan
  // first.
  std::vector<std::string> parts;
  while (parser.Scan()) {
    // The s suffix makes the space a std::string; a const char* and a plain literal cannot be
    // added.
    parts.push_back(KindName(parser.PartKind()) + " "s + parser.Name() + "|" +
                    parser.Content());
  }
  // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and so do
  // not compile in a function that returns one.
  EXPECT_EQ(pkNone, parser.PartKind());
  EXPECT_FALSE(parser.Scan()) << "the end stays the end";
  return parts;
}

// Googletest builds a new fixture for each test, so files put into the fake system do not carry
// over to the next. As a member, the system also outlives the parsers that the test bodies create
// on it.
class XmlParserTest : public ::testing::Test {
 protected:
  std::vector<std::string> Parts(const std::string& document, bool normalize = true) {
    TXmlParser parser(system);
    parser.SetNormalize(normalize);
    parser.LoadFromBuffer(document);
    return PartsOf(parser);
  }

  testing::FakeSystem system;
};

// The document is a std::string, not a const char*, so that rows with zero bytes keep what follows
// the zero.
struct DocumentCase {
  const char* title;
  std::string document;
  std::vector<std::string> parts;
};

std::ostream& operator<<(std::ostream& out, const DocumentCase& c) { return out << c.title; }

// Takes WithParamInterface instead of TestWithParam, since XmlParserTest already derives from
// testing::Test and a second Test base would be ambiguous.
class XmlParserDocumentTest : public XmlParserTest,
                              public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(XmlParserDocumentTest, DeliversThePartsInDocumentOrder) {
  EXPECT_EQ(GetParam().parts, Parts(GetParam().document));
}

// These rows run with normalisation on, the default of Parts. A text part repeats the last name
// set, so "stray" after </a> still reports a. In <a><![x</a><b/> the stray <! runs to the first >,
// which swallows the end tag: its content is [x</a and no end part follows. &#0100; is decimal
// 100, the letter d, as a leading zero does not mean octal. In the UTF-16 rows the zero half of a
// character ends the document: at once in big-endian order, after the < in little-endian order.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlParserDocumentTest,
    ::testing::Values(
        DocumentCase{"every kind of part",
                     "<?xml version='1.0'?><!DOCTYPE z SYSTEM 'z.dtd'><!-- note --><?app go?>"
                     "<z a='1'><b/>t<![CDATA[ <c> ]]></z>",
                     {"decl |", "doctype |DOCTYPE z SYSTEM 'z.dtd'", "comment | note ",
                      "pi app|go", "start z|", "empty b|", "text b|t", "cdata b| <c> ",
                      "end z|"}},
        DocumentCase{"text keeps the name of the tag before it, of any kind",
                     "<a>x</a>stray<b/>y<!-- c -->z",
                     {"start a|", "text a|x", "end a|", "text a|stray", "empty b|", "text b|y",
                      "comment b| c ", "text b|z"}},
        DocumentCase{"a declaration and a doctype empty the name, an instruction sets it",
                     "<a/>t<?xml version='1.0'?>u<b/><!DOCTYPE b>v<?go now?>w",
                     {"empty a|", "text a|t", "decl |", "text |u", "empty b|", "doctype |DOCTYPE b",
                      "text |v", "pi go|now", "text go|w"}},
        DocumentCase{"text is trimmed and packed, white space alone is skipped",
                     "<a> \t\r\n one  two\r\n\tthree \n</a>\n  <b>   </b>",
                     {"start a|", "text a|one two three", "end a|", "start b|", "end b|"}},
        DocumentCase{"CDATA keeps its white space, and an empty one is delivered",
                     "<a><![CDATA[ one  two\r\n]]><![CDATA[]]></a>",
                     {"start a|", "cdata a| one  two\r\n", "cdata a|", "end a|"}},
        DocumentCase{"predefined entities and numeric references below 128",
                     "<a>&lt;&gt;&amp;&apos;&quot; &#65;&#x42;&#X43;&#0100;</a>",
                     {"start a|", "text a|<>&'\" ABCd", "end a|"}},
        DocumentCase{"what is no reference is kept as written",
                     "<a>R&D &nbsp; &#; &#x; &#12a; &amp</a>",
                     {"start a|", "text a|R&D &nbsp; &#; &#x; &#12a; &amp", "end a|"}},
        DocumentCase{"a doctype ends after its internal subset",
                     "<!DOCTYPE z [ <!ENTITY e 'a>b'> <!-- x > y --> ]><z/>",
                     {"doctype |DOCTYPE z [ <!ENTITY e 'a>b'> <!-- x > y --> ]", "empty z|"}},
        DocumentCase{"a mistyped comment ends at the first >",
                     "<a><!- it's old ->t</a><b/>",
                     {"start a|", "comment a|- it's old -", "text a|t", "end a|", "empty b|"}},
        DocumentCase{"a stray <! ends at the first >", "<a><![x</a><b/>\"<c/>",
                     {"start a|", "comment a|[x</a", "empty b|", "text b|\"", "empty c|"}},
        DocumentCase{"empty-element tags with and without attributes",
                     "<task/><task /><task name='x'/><task name=\"a/>b\"/>",
                     {"empty task|", "empty task|", "empty task|", "empty task|"}},
        DocumentCase{"an unclosed tag ends before the next tag",
                     "<a x='1'<b>t</b</c>",
                     {"start a|", "start b|", "text b|t", "end b|", "end c|"}},
        DocumentCase{"an unclosed quote runs to the end", "<a x='1>t</a>", {"start a|"}},
        DocumentCase{"an unclosed comment runs to the end", "<a/><!-- x <b/>",
                     {"empty a|", "comment a| x <b/>"}},
        DocumentCase{"an unclosed CDATA section runs to the end", "<a><![CDATA[x</a>",
                     {"start a|", "cdata a|x</a>"}},
        DocumentCase{"an unclosed instruction runs to the end", "<?go x", {"pi go|x"}},
        DocumentCase{"a lone < at the end is a tag without a name", "text<",
                     {"text |text", "start |"}},
        DocumentCase{"the document ends at its first zero byte", "<a>x\0<b>y</b>"s,
                     {"start a|", "text a|x"}},
        DocumentCase{"big-endian UTF-16 ends before its first character",
                     "\0<\0z\0a\0r\0n\0t\0a\0b\0>"s, {}},
        DocumentCase{"little-endian UTF-16 shows a nameless tag after its mark",
                     "\xFF\xFE<\0z\0a\0r\0n\0"s, {"text |\xFF\xFE", "start |"}},
        DocumentCase{"an empty document has no part", "", {}}));

TEST_F(XmlParserTest, WithoutNormalisationTextIsDeliveredAsWritten) {
  // The line break after </a> becomes a part of its own here; normalisation would skip it. The
  // list stands in extra parentheses because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ((std::vector<std::string>{"start a|", "text a| x  y\n", "end a|", "text a|\n"}),
            Parts("<a> x  y\n</a>\n", false));
}

TEST_F(XmlParserTest, AttributesAreTakenByExactNameWithEitherQuote) {
  TXmlParser parser(system);
  parser.LoadFromBuffer(
      "<task name='one \"two\"' Name=\"three 'four'\" spaced = 'x' tabs='a\tb\r\nc' "
      "padded='  p  ' empty='' refs='&lt;&amp;&#65;' bare=v>");
  // ASSERT stops the test here, since the attribute checks mean nothing without a current tag.
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ("one \"two\"", parser.Attribute("name"));
  EXPECT_EQ("three 'four'", parser.Attribute("Name"));
  EXPECT_EQ("x", parser.Attribute("spaced"));
  // Each white space character turns into one space and nothing is packed, so the tab gives one
  // space and the CR LF pair gives two.
  EXPECT_EQ("a b  c", parser.Attribute("tabs"));
  EXPECT_EQ("  p  ", parser.Attribute("padded"));
  EXPECT_EQ("", parser.Attribute("empty"));
  EXPECT_EQ("<&A", parser.Attribute("refs"));
  EXPECT_EQ("v", parser.Attribute("bare"));
  EXPECT_EQ("", parser.Attribute("NAME"));
  // Same result as for empty='' above: an empty answer does not tell a caller whether the
  // attribute exists.
  EXPECT_EQ("", parser.Attribute("missing"));
}

TEST_F(XmlParserTest, AttributesBelongToTheirOwnTagOnly) {
  TXmlParser parser(system);
  parser.LoadFromBuffer("<a x='1'>t</a><b/>");
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ("1", parser.Attribute("x"));
  ASSERT_TRUE(parser.Scan());
  // The current part is now the text t. It still reports the name a, but the attributes of that
  // tag are gone.
  EXPECT_EQ("", parser.Attribute("x"));
  // Steps over the end tag </a>, then on to <b/>.
  ASSERT_TRUE(parser.Scan());
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(pkEmptyTag, parser.PartKind());
  EXPECT_EQ("", parser.Attribute("x"));
}

// The encoding named by each declaration, as written, read after that part.
std::vector<std::string> DeclaredEncodings(testing::FakeSystem& system,
                                           const std::string& document) {
  TXmlParser parser(system);
  parser.LoadFromBuffer(document);
  // The first entry is read before any Scan, so each result starts with the state right after
  // loading.
  std::vector<std::string> encodings{parser.DeclaredEncoding()};
  while (parser.Scan()) {
    if (parser.PartKind() == pkXmlDeclaration) encodings.push_back(parser.DeclaredEncoding());
  }
  return encodings;
}

TEST_F(XmlParserTest, EveryInstructionThatStartsLikeADeclarationNamesTheEncoding) {
  // The entries are the state before scanning, then one for each of three declarations.
  // <?xml-stylesheet counts as one because it begins with <?xml, and having no encoding it resets
  // the name to empty. <?other encoding='JIS'?> is an ordinary instruction and adds no entry.
  EXPECT_EQ((std::vector<std::string>{"", "utf-8", "", "EUC-JP"}),
            DeclaredEncodings(system,
                              "<?xml version='1.0' encoding='utf-8'?><a/>"
                              "<?xml-stylesheet href='s.xsl'?><?other encoding='JIS'?>"
                              "<?xml encoding=\"EUC-JP\"?>"));
}

TEST_F(XmlParserTest, ConversionAppliesToTextStretchesCDataAndWholeAttributeValues) {
  BracketingParser parser(system);
  parser.SetNormalize(true);
  parser.LoadFromBuffer(
      "<?xml version='1.0' encoding='X'?>"
      "<a v='x&amp;y' w='' n='&#12354;b'>p&lt;q &amp;r<![CDATA[c]]></a>");
  std::vector<std::string> parts = PartsOf(parser);
  // References split the text into stretches, and the characters they stand for stay outside the
  // conversion: p&lt;q &amp;r arrives as three calls, for p, for "q " and for r.
  EXPECT_EQ((std::vector<std::string>{"decl |", "start a|", "text a|[p]<[q ]&[r]", "cdata a|[c]",
                                      "end a|"}),
            parts);
  // PartsOf has run to the end, so the scan must be restarted before parts can be queried again.
  parser.StartScan();
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ("X", parser.DeclaredEncoding()) << "declarations are not converted";
  ASSERT_TRUE(parser.Scan());
  // Unlike in text, an ASCII reference does not split an attribute value: it is resolved first and
  // x&y is converted in one call.
  EXPECT_EQ("[x&y]", parser.Attribute("v"));
  // An empty value is not passed to the conversion, or it would read [].
  EXPECT_EQ("", parser.Attribute("w"));
  EXPECT_EQ("あ[b]", parser.Attribute("n"))
      << "a character beyond ASCII is already converted";
}

TEST_F(XmlParserTest, NormalisationComesAfterConversion) {
  class SpacingParser : public TXmlParser {
   public:
    using TXmlParser::TXmlParser;

   protected:
    std::string DecodeText(std::string_view source) override {
      return " " + std::string(source) + "\t";
    }
  } parser(system);
  // Conversion yields " x", a tab, "&", " y" and a tab. Normalising afterwards trims the ends and
  // turns the inner tab into a space, giving "x & y"; in the opposite order the added white space
  // would remain.
  parser.SetNormalize(true);
  parser.LoadFromBuffer("<a>x&amp;y</a>");
  EXPECT_EQ((std::vector<std::string>{"start a|", "text a|x & y", "end a|"}), PartsOf(parser));
}

// The reference doubles as the title that operator<< prints for a failing row.
struct ReferenceCase {
  const char* reference;
  std::u16string character;
};

std::ostream& operator<<(std::ostream& out, const ReferenceCase& c) { return out << c.reference; }

class XmlParserReferenceTest : public XmlParserTest,
                               public ::testing::WithParamInterface<ReferenceCase> {};

// A reference stands for a Unicode character, not for a byte: it comes out in
// full, as a task text, in text and in attribute values alike.
TEST_P(XmlParserReferenceTest, StandsForItsCharacterInFull) {
  // Rows give the character as UTF-16, and this turns it into the task text form that the parser
  // is expected to deliver.
  const std::string expected = TaskTextFromWide(GetParam().character);
  const std::string reference = GetParam().reference;
  TXmlParser parser(system);
  parser.LoadFromBuffer("<a v='" + reference + "'>" + reference + "</a>");
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(expected, parser.Attribute("v"));
  ASSERT_TRUE(parser.Scan());
  EXPECT_EQ(expected, parser.Content());
}

// 12354 is 0x3042, so the first two rows name the same character in decimal and hexadecimal.
// Numbers above 0x10FFFF and lone surrogates such as 0xD800 become U+FFFD. The twenty-digit number
// does not fit in 64 bits and must end up there too, not wrap round to some other character.
INSTANTIATE_TEST_SUITE_P(
    References, XmlParserReferenceTest,
    ::testing::Values(ReferenceCase{"&#12354;", u"あ"}, ReferenceCase{"&#x3042;", u"あ"},
                      ReferenceCase{"&#X6F22;&#23383;", u"漢字"},
                      ReferenceCase{"&#xFF71;", u"ｱ"},
                      ReferenceCase{"&#x110000;", u"\uFFFD"},
                      ReferenceCase{"&#xD800;", u"\uFFFD"},
                      ReferenceCase{"&#99999999999999999999;", u"\uFFFD"}));

// The low byte of 12354, 0x3042, is 0x42, so a cut to one byte would deliver "B". The expectation
// is a literal here and does not depend on TaskTextFromWide.
TEST_F(XmlParserTest, NumericReferenceIsNotCutToItsLowByte) {
  TXmlParser parser(system);
  parser.LoadFromBuffer("<a>&#12354;</a>");
  parser.Scan();
  parser.Scan();
  EXPECT_EQ("あ", parser.Content());
}

TEST_F(XmlParserTest, IsoJapaneseBytesThatLookLikeMarkupStayInTheirCharacters) {
  // "データ" and "う" in ISO-2022-JP: the bytes of "ー" include "<", those
  // of "う" include "&", those of "ェ" include "'".
  const std::string document =
      "<?xml version='1.0' encoding='iso-2022-jp'?>"
      "<a v='\x1B$B%'\x1B(B'>\x1B$B%G!<%?\x1B(B&amp;\x1B$B$&\x1B(B</a>";
  TXmlParser parser(system);
  parser.LoadFromBuffer(document);
  // ESC $ B switches to two-byte characters and ESC ( B back to ASCII. The &amp; stands between
  // such runs, in ASCII, so it is resolved, while the same byte & inside a pair is left alone.
  EXPECT_EQ((std::vector<std::string>{"decl |", "start a|",
                                      "text a|\x1B$B%G!<%?\x1B(B&\x1B$B$&\x1B(B", "end a|"}),
            PartsOf(parser));
  // Restarts and steps over the declaration to reach the tag again.
  parser.StartScan();
  parser.Scan();
  parser.Scan();
  // The quote that is the second byte of a pair does not close the value; the one after ESC ( B
  // does.
  EXPECT_EQ("\x1B$B%'\x1B(B", parser.Attribute("v"));
}

TEST_F(XmlParserTest, AnotherDeclarationEndsTheIsoJapaneseReading) {
  // The same bytes are read twice. Under JIS the < belongs to a character and all of them form one
  // text. After the UTF-8 declaration it opens a tag, so the text stops at the ! and the remaining
  // escape sequence becomes the tag's name.
  EXPECT_EQ((std::vector<std::string>{"decl |", "text |\x1B$B!<\x1B(B", "decl |", "text |\x1B$B!",
                                      "start \x1B(B|"}),
            Parts("<?xml encoding='JIS'?>\x1B$B!<\x1B(B<?xml encoding='UTF-8'?>\x1B$B!<\x1B(B"));
}

TEST_F(XmlParserTest, FileThatCannotBeReadIsAnEmptyDocument) {
  system.PutFile("C:\\held.xml", "<zarntab/>", 1.0);
  // The file exists but cannot be read, whereas missing.xml below was never put there; both must
  // load without an error and leave no part to scan.
  system.unreadable.insert("C:\\held.xml");
  TXmlParser parser(system);
  parser.LoadFromFile("C:\\held.xml");
  EXPECT_FALSE(parser.Scan());
  parser.LoadFromFile("C:\\missing.xml");
  EXPECT_FALSE(parser.Scan());
}

TEST_F(XmlParserTest, LoadedFileIsReadFromItsStart) {
  system.PutFile("C:\\z.xml", "<zarntab/>", 1.0);
  TXmlParser parser(system);
  parser.LoadFromFile("C:\\z.xml");
  EXPECT_EQ(std::vector<std::string>{"empty zarntab|"}, PartsOf(parser));
  // StartScan goes back to the first part of the loaded document, with no second LoadFromFile.
  parser.StartScan();
  EXPECT_EQ(std::vector<std::string>{"empty zarntab|"}, PartsOf(parser));
}

}  // namespace
}  // namespace zarn
