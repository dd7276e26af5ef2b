#include "input/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/input/xml_tree_text.h"

namespace korvane {
namespace {

using test::treeText;

bool readText(XmlDocument& document, const std::string& text)
{
    std::istringstream in(text);
    return static_cast<bool>(readXmlFile(document, in));
}

struct ReadCase {
    const char* title;
    std::string input;
    std::string tree;  // as treeText writes it
    // Expected return value. False means the read stopped early, and tree then holds what had been
    // built by that point.
    bool finished = true;
};

// Lets the test framework print a failing case by its title instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << c.title;
}

class XmlReadCases : public testing::TestWithParam<ReadCase> {};

TEST_P(XmlReadCases, BuildsTheTree)
{
    const ReadCase& c = GetParam();
    XmlDocument document;
    EXPECT_EQ(readText(document, c.input), c.finished);
    EXPECT_EQ(treeText(document.root()), c.tree);
}

const ReadCase readCases[] = {
    {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "?xml(version=1.0,encoding=UTF-8)\n"},
    {"declaration in single quotes", "<?xml version='1.0'?>\n", "?xml(version=1.0)\n"},
    // A comment is kept as it was read, its blanks, apostrophes and line
    // ends too.
    {"comment keeps its blanks", "<!-- note -->\n", "!--\" note \"\n"},
    {"comment without blanks", "<!--x-->\n", "!--\"x\"\n"},
    {"comment over two lines", "<!-- one\ntwo -->\n", "!--\" one\ntwo \"\n"},
    {"comment in an element over lines", "<a>\n  <!-- it's\n  two -->\n  <b/>\n</a>\n",
     "a\n  !--\" it's\n  two \"\n  b\n"},
    {"comment holding markup", "<!-- <a> '' -->\n", "!--\" <a> '' \"\n"},
    {"empty comment", "<a/>\n<!---->\n<b/>\n", "a\n!--\nb\n"},
    {"comment without its end stops the read", "<!--->\n", "!--\"->\n\"\n", false},
    {"declaration", "<!DOCTYPE html>\n", "!\"DOCTYPE html\"\n"},
    {"single-quoted attribute", "<item id='1'>hello</item>\n", "item(id=1)\"hello\"\n"},
    {"closing tag right after the start tag", "<a></a>\n", "a\n"},
    // White space that is an element's whole content is its text: the
    // closing tag after it closes the element.
    {"a blank is an element's text", "<a> </a>\n", "a\" \"\n"},
    {"a line end is an element's text", "<a>\n</a>\n<b/>\n", "a\"\n\"\nb\n"},
    {"closing tags after line ends close their elements", "<r>\n<a>\n</a>\n<b> </b>\n</r>\n<c/>\n",
     "r\n  a\"\n\"\n  b\" \"\nc\n"},
    {"processing instructions without text", "<?page?>\n<?next ?>\n<a/>\n", "?page\n?next\na\n"},
    {"processing instruction with text", "<?pi some text?>\n<a/>\n", "?pi\"some text\"\na\n"},
    {"processing instruction over lines", "<?pi one\n'two' ?>\n<a/>\n", "?pi\"one\n'two' \"\na\n"},
    {"processing instruction with a list of attributes", "<?xml-stylesheet href=\"a.xsl\"?>\n",
     "?xml-stylesheet\"href=\"a.xsl\"\"\n"},
    {"empty elements", "<br/>\n<hr />\n", "br\nhr\n"},
    {"nested on one line", "<a><b>x</b><c/></a>\n", "a\n  b\"x\"\n  c\n"},
    {"nested over lines", "<a>\n  <b>v</b>\n\n  <c k=\"w\" />\n</a>\n<d/>\n", "a\n  b\"v\"\n  c(k=w)\nd\n"},
    // Text is kept as it was read, over any number of lines.
    {"text over lines", "<n>first\nsecond\nthird</n>\n", "n\"first\nsecond\nthird\"\n"},
    {"text over lines keeps its blanks and blank lines", "<n>first\n\n \t second\nthird</n>\n",
     "n\"first\n\n \t second\nthird\"\n"},
    {"text cut by the end of the file", "<n>first\n  second", "n\"first\n  second\"\n"},
    {"apostrophes in text are kept", "<t>it's</t>\n", "t\"it's\"\n"},
    {"tabs in text are kept", "<t>a\tb</t>\n", "t\"a\tb\"\n"},
    {"a '<' that begins no tag is text", "<t>1 < 2</t>\n", "t\"1 < 2\"\n"},
    // Mixed content: text beside other children is kept in text nodes, in
    // its place, its white space too; white space alone between children is
    // layout.
    {"text and elements", "<p>Hello <b>big</b> world</p>\n", "p\n  #text\"Hello \"\n  b\"big\"\n  #text\" world\"\n"},
    {"white space between elements of mixed content", "<p><b>a</b> <i>b</i>.</p>\n",
     "p\n  b\"a\"\n  #text\" \"\n  i\"b\"\n  #text\".\"\n"},
    {"text before a comment", "<a>text<!-- c --></a>\n<b/>\n", "a\n  #text\"text\"\n  !--\" c \"\nb\n"},
    {"text before a processing instruction", "<a>x<?pi y?>\n</a>\n", "a\n  #text\"x\"\n  ?pi\"y\"\n  #text\"\n\"\n"},
    {"CDATA section before an element", "<c><![CDATA[x]]><d/></c>\n<e/>\n", "c\n  #text\"<![CDATA[x]]>\"\n  d\ne\n"},
    {"text over lines around an element", "<p>one\n  <b>two</b>\n  three\n</p>\n",
     "p\n  #text\"one\n  \"\n  b\"two\"\n  #text\"\n  three\n\"\n"},
    {"white space between children is layout", "<a>\n  <b/>\n  <!-- c -->\n  <?pi?>\n</a>\n",
     "a\n  b\n  !--\" c \"\n  ?pi\n"},
    {"no tag at all", "just text\nmore text\n", ""},
    {"empty file", "", ""},
    {"byte order mark", "\xEF\xBB\xBF<a/>\n", "a\n"},
    {"text outside tags is skipped", "junk <a>v</a>\n", "a\"v\"\n"},
    {"less-than and blank is no tag", "<< x>\n", ""},
    {"no element is named like a text node", "<a><#text>x</#text></a>\n", "a\"<#text>x</#text>\"\n"},
    // Attributes: quotes of either kind, the other kind inside; white space
    // around "="; values over lines; values without quotes up to a blank or
    // the tag's end.
    {"attribute values holding the other quote", "<a x='say \"hi\"' y=\"it's\"/>\n", "a(x=say \"hi\",y=it's)\n"},
    {"white space around the equals sign", "<a x = \"1\"\n y\n=\n'2'/>\n", "a(x=1,y=2)\n"},
    {"attribute value holding > and a line end", "<a x=\"1>0\nz\">v</a>\n", "a(x=1>0\nz)\"v\"\n"},
    {"unquoted attribute before a blank", "<a x=1 >v</a>\n", "a(x=1)\"v\"\n"},
    {"unquoted attributes before the tag's end", "<a x=1 y=2>v</a>\n<b z=3/>\n", "a(x=1,y=2)\"v\"\nb(z=3)\n"},
    {"attribute without a value stops the read", "<a x>v</a>\n", "a\n", false},
    {"quote in a value without quotes stops the read", "<a x=it's>v</a>\n", "a\n", false},
    {"attribute without a value on a tag over lines stops the read", "<a x=\"1\" b>\n y=\"2\">t</a>\n", "a\n", false},
    {"attribute continues on the next line", "<a x=\"1\"\n y=\"2\">t</a>\n", "a(x=1,y=2)\"t\"\n"},
    {"attribute value without its closing quote stops the read", "<a x=\"1>v</a>\n", "", false},
    {"tag cut at the end of the file", "<a><b", "a\n", false},
    {"tag cut without a line", "<a", "", false},
    {"tag spanning lines", "<a\n x=\"1\">v</a\n>\n", "a(x=1)\"v\"\n"},
    {"CR LF line ends", "<a>\r\n  <b>v</b>\r\n</a>\r\n", "a\n  b\"v\"\n"},
    {"CR line ends", "<a>\r  <b>v\rw</b>\r</a>\r", "a\n  b\"v\nw\"\n"},
    {"missing final line end", "<a>v</a>", "a\"v\"\n"},
    // A closing tag closes the element open last, whatever name it gives.
    {"closing tag naming another element", "<a><b>x</c></a>\n<d/>\n", "a\n  b\"x\"\nd\n"},
    {"closing tag with no element open", "</a>\n<b/>\n", "b\n"},
    {"NUL bytes are kept", std::string("<a>x\0y</a>\n", 11), std::string("a\"x\0y\"\n", 7)},
    {"closing tag without its end", "<a>text</a\n", "a\"text\"\n", false},
    // A CDATA section is an element's text as it was read: its "<" and ">"
    // end nothing, its quotes and tabs stay, its lines keep their ends.
    {"CDATA section as an element's text", "<c><![CDATA[<raw>]]></c><d>1</d>\n", "c\"<![CDATA[<raw>]]>\"\nd\"1\"\n"},
    {"CDATA section holding ]] and ending in ]]]]>", "<c><![CDATA[a]]b]>]]]]></c>\n", "c\"<![CDATA[a]]b]>]]]]>\"\n"},
    {"CDATA section keeps quotes and tabs", "<c><![CDATA['q'\t\"]]></c>\n", "c\"<![CDATA['q'\t\"]]>\"\n"},
    {"empty CDATA section", "<c><![CDATA[]]></c>\n", "c\"<![CDATA[]]>\"\n"},
    {"CDATA section over lines", "<e>\n  <![CDATA[\none\n  'two' </e>\n]]>\n</e>\n<f/>\n",
     "e\"\n  <![CDATA[\none\n  'two' </e>\n]]>\n\"\nf\n"},
    {"CDATA section between texts", "<d>t <![CDATA[<x>]]> tail</d>\n", "d\"t <![CDATA[<x>]]> tail\"\n"},
    {"CDATA sections on the lines of a text", "<d>one\n<![CDATA[a]]> two\n<![CDATA[b]]>\n</d>\n",
     "d\"one\n<![CDATA[a]]> two\n<![CDATA[b]]>\n\"\n"},
    {"CDATA section among elements is text", "<g><b/><![CDATA[<x>]]></g>\n", "g\n  b\n  #text\"<![CDATA[<x>]]>\"\n"},
    {"CDATA section outside any element is a node", "<![CDATA[<x>]]>\n", "!\"[CDATA[<x>]]\"\n"},
    {"CDATA section without its end stops the read", "<c><![CDATA[x\ny\n", "c\"<![CDATA[x\ny\n\"\n", false},
    // A document type is kept whole, its internal subset too: a ">" or "]"
    // in a quoted literal, a comment or a processing instruction ends
    // nothing, and the subset's declarations are not nodes.
    {"document type with an internal subset",
     "<!DOCTYPE r [\n  <!ENTITY e \"a>b\">\n  <!ENTITY q 'say \"hi\" ]>'>\n  <!-- it's > -->\n  <?pi x>y?>\n]>\n"
     "<r>&e;</r>\n",
     "!\"DOCTYPE r [\n  <!ENTITY e \"a>b\">\n  <!ENTITY q 'say \"hi\" ]>'>\n  <!-- it's > -->\n  <?pi x>y?>\n]\"\n"
     "r\"&e;\"\n"},
    {"document type with quoted identifiers", "<!DOCTYPE html PUBLIC \"-//a>b//EN\" 'c.dtd'><html/>\n",
     "!\"DOCTYPE html PUBLIC \"-//a>b//EN\" 'c.dtd'\"\nhtml\n"},
    {"document type naming an external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]><r>&x;</r>\n",
     "!\"DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]\"\nr\"&x;\"\n"},
    {"document type without its end stops the read", "<!DOCTYPE r [\n<!ENTITY x \"y>\n]>\n<r/>\n",
     "!\"DOCTYPE r [\n<!ENTITY x \"y>\n]>\n<r/>\n\"\n", false},
    {"document type without any >", "<!DOCTYPE r [\n<!ENTITY x 'y'\n", "!\"DOCTYPE r [\n<!ENTITY x 'y'\n\"\n", false},
    {"declaration inside an element is kept as read", "<a>\n<!NOTE 'x'>\n</a>\n", "a\n  !\"NOTE 'x'\"\n"},
};

INSTANTIATE_TEST_SUITE_P(Xml, XmlReadCases, testing::ValuesIn(readCases));

// Each length limit: the longest allowed item reads, one more stops the read.
struct LimitCase {
    const char* title;
    // Builds an input whose tested item has the given length. The lambdas below capture nothing,
    // so they convert to this plain function pointer.
    std::string (*make)(std::size_t length);
    std::size_t longest;
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.title;
}

// `length` characters in lines of at most 1000, each ended by a line feed.
std::string linesOf(std::size_t length, char fill = 'x')
{
    std::string text;
    while (text.size() < length)
        text += std::string(std::min<std::size_t>(999, length - text.size() - 1), fill) + '\n';
    return text;
}

class XmlLimitCases : public testing::TestWithParam<LimitCase> {};

TEST_P(XmlLimitCases, LongestReadsAndOneMoreStops)
{
    const LimitCase& c = GetParam();
    XmlDocument fits;
    EXPECT_TRUE(readText(fits, c.make(c.longest)));
    // A second document keeps the failing read independent of the one that succeeded.
    XmlDocument over;
    EXPECT_FALSE(readText(over, c.make(c.longest + 1)));
}

const LimitCase limitCases[] = {
    {"element name", [](std::size_t n) { return "<" + std::string(n, 'n') + "/>\n"; }, 499},
    {"attribute name", [](std::size_t n) { return "<a " + std::string(n, 'n') + "=\"v\"/>\n"; }, 499},
    {"attribute value", [](std::size_t n) { return "<a k=\"" + std::string(n, 'v') + "\"/>\n"; }, 499},
    {"text on the start tag's line", [](std::size_t n) { return "<a>" + std::string(n, 't') + "</a>\n"; }, 499},
    {"text line", [](std::size_t n) { return "<a>x\n" + std::string(n, 't') + "\n</a>\n"; }, 499},
    {"line", [](std::size_t n) { return "<a>\n" + std::string(n - 1, ' ') + "\n</a>\n"; }, 4u << 20},
    {"line outside any element", [](std::size_t n) { return "<a/>" + std::string(n - 5, ' ') + "\n"; }, 4u << 20},
    // All that stands between "<!" and ">": "[CDATA[" and "]]" around the
    // lines; "DOCTYPE r [", a declaration, a line end and "]". Markup outside
    // any element has the limits it has inside one.
    {"CDATA section", [](std::size_t n) { return "<c><![CDATA[" + linesOf(n - 9) + "]]></c>\n"; }, 1u << 20},
    {"document type", [](std::size_t n) { return "<!DOCTYPE r [<!ELEMENT r ANY>\n" + linesOf(n - 29) + "]>\n<r/>\n"; },
     1u << 20},
    {"comment", [](std::size_t n) { return "<!--" + linesOf(n) + "-->\n<r/>\n"; }, 1u << 20},
    {"processing instruction", [](std::size_t n) { return "<?pi " + linesOf(n - 3) + "?>\n<r/>\n"; }, 1u << 20},
    // Between "<" and ">": the name, the blanks over lines and the "/".
    {"start tag", [](std::size_t n) { return "<a" + linesOf(n - 2, ' ') + "/>\n"; }, 1u << 20},
};

INSTANTIATE_TEST_SUITE_P(Xml, XmlLimitCases, testing::ValuesIn(limitCases));

TEST(XmlReader, OneHugeLineStopsTheRead)
{
    XmlDocument document;
    EXPECT_FALSE(readText(document, std::string(5'000'000, 'x')));
    EXPECT_FALSE(readText(document, "<a>" + std::string(1'000'000, 'x') + "</a>"));
    EXPECT_EQ(treeText(document.root()), "a\n");  // the text over its limit is not taken
}

// Opens elements without closing them, one per line, so each lies inside the one before.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>\n";
    return text;
}

TEST(XmlReader, NestingIsBoundedAndKeepsWhatWasRead)
{
    XmlDocument document;
    // 1001 levels are the most that read, and elements still open at the end of the input are no
    // failure.
    EXPECT_TRUE(readText(document, nested(1001)));
    // Without this the count below would follow the first read's chain, because new nodes go after
    // the old ones, and would reach 1001 whatever the second read did.
    clearXml(document);
    EXPECT_FALSE(readText(document, nested(100'000)));
    int levels = 0;
    // Each element has at most one child here, so following firstChild counts the levels.
    for (const XmlNode* n = document.root().firstChild.get(); n; n = n->firstChild.get())
        ++levels;
    EXPECT_EQ(levels, 1001);
}

TEST(XmlReader, ReadsAppendAfterEarlierFiles)
{
    XmlDocument document;
    EXPECT_TRUE(readText(document, "<a/>\n<b>1</b>\n"));
    EXPECT_TRUE(readText(document, "<c/>\n"));
    EXPECT_EQ(treeText(document.root()), "a\nb\"1\"\nc\n");
    // The second read starts again at the top level, not below the last node of the first.
    EXPECT_EQ(document.root().firstChild->nextSibling->nextSibling->depth, 0);
}

TEST(XmlReader, BinaryGarbageNeitherCrashesNorHangs)
{
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 200'000; ++i) {
        // A simple generator with a fixed start, so every run gets the same bytes. Unsigned
        // overflow wraps, which is well defined.
        state = state * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(state >> 16));
        // Pieces of tags are mixed in so that the parser often enters attributes and closing tags;
        // text outside tags would mostly be skipped.
        if (i % 97 == 0)
            garbage += "<a x='";
        if (i % 89 == 0)
            garbage += ">\n</";
    }
    XmlDocument document;
    readText(document, garbage);  // either result; no crash, no hang
    SUCCEED();
}

// `count` times `text` between `before` and `after`.
std::string repeated(std::string_view text, std::size_t count, std::string_view before, std::string_view after)
{
    std::string whole(before);
    for (std::size_t i = 0; i < count; ++i)
        whole += text;
    return whole += after;
}

// A read that stops says why, and at which line.
TEST(XmlReader, StopNamesItsReasonAndLine)
{
    struct StopCase {
        std::string text, problem;
    };
    for (const StopCase& c :
         {StopCase{nested(1002), "the elements are nested more than 1000 deep (line 1002)"},
          StopCase{"<a>\n<b>" + std::string(600, 'x') + "</b>\n</a>\n",
                   "a name, value or text is longer than 499 characters (line 2)"},
          StopCase{"<a>\n" + std::string(5u << 20, ' ') + "\n</a>\n",
                   "a line is longer than 4194304 characters (line 2)"},
          // Markup without its end is named with the line it begins on.
          StopCase{"<a>\n<b>text</b\n</a>\n", "a closing tag has no end (\">\") (line 2)"},
          StopCase{"<a><![CDATA[x\n\n", "a CDATA section has no end (\"]]>\") (line 1)"},
          StopCase{"<!DOCTYPE a [\n<!ENTITY b 'c'>\n", "a document type declaration has no end (\">\") (line 1)"},
          StopCase{"<a>\n<!-- x\n\n", "a comment has no end (\"-->\") (line 2)"},
          StopCase{"<a/>\n<?pi x\n", "a processing instruction has no end (\"?>\") (line 2)"},
          StopCase{"<a>\n<b x=\"1\n/>\n", "a start tag has no end (\">\") (line 2)"},
          StopCase{"<a>\n<b\n x\n/>\n", "an attribute has no value (line 2)"},
          // Under 1 MiB as read, over it as written with its values in quotes.
          StopCase{repeated(" k=v", 250'000, "<a", "/>\n"), "a start tag is longer than 1048576 characters (line 1)"},
          StopCase{"<a><![CDATA[" + linesOf(1u << 20) + "]]></a>\n",
                   "a CDATA section is longer than 1048576 characters (line 1049)"}}) {
        XmlDocument document;
        std::istringstream in(c.text);
        EXPECT_EQ(readXmlFile(document, in).problem, c.problem) << c.text;
    }
}

// What the reader passes over or mends is named, with its line; a read of
// the writer's own layout warns of nothing.
TEST(XmlReader, WarnsOfWhatItPassesOverOrMends)
{
    XmlDocument document;
    std::istringstream in("junk\n<r>\n<a>x</b>\n<t>1 < 2</t>\n</r>\n</q>\n<s>\n<u>\n");
    const XmlReadResult read = readXmlFile(document, in);
    EXPECT_TRUE(read);
    EXPECT_EQ(read.warnings, (std::vector<std::string>{
                                 "text outside any element was passed over (line 1)",
                                 "the closing tag </b> closes the element <a> begun on line 3 (line 3)",
                                 "a \"<\" that begins no tag is kept as text (line 4)",
                                 "the closing tag </q> closes no element and was passed over (line 6)",
                                 "the file ends before the closing tags of 2 elements, the outermost <s> (line 7)",
                             }));
    EXPECT_EQ(read.warningsLeftOut, 0u);
    EXPECT_EQ(treeText(document.root()), "r\n  a\"x\"\n  t\"1 < 2\"\ns\n  u\"\n\"\n");

    XmlDocument one;
    std::istringstream open("<a>\n<b>v</b>\n");
    EXPECT_EQ(readXmlFile(one, open).warnings,
              std::vector<std::string>{"the file ends before the closing tag of the element <a> (line 1)"});

    // A file of bad lines cannot flood the log: the rest are counted.
    std::string junk;
    for (int i = 0; i < 100; ++i)
        junk += "junk\n";
    XmlDocument many;
    std::istringstream lines(junk);
    const XmlReadResult flooded = readXmlFile(many, lines);
    EXPECT_EQ(flooded.warnings.size(), 20u);
    EXPECT_EQ(flooded.warningsLeftOut, 80u);
}

TEST(XmlReader, FileThatCannotBeOpenedFails)
{
    XmlDocument document;
    EXPECT_EQ(readXmlFile(document, std::string_view(KORVANE_TEST_DATA "/xml/no such file.xml")).problem,
              "No such file or directory");
    EXPECT_EQ(readXmlFile(document, std::string_view(KORVANE_TEST_DATA "/xml")).problem, "Is a directory");
    EXPECT_FALSE(readXmlFile(document, std::string_view("")));
    std::string withNul = KORVANE_TEST_DATA "/xml/round_trip.xml";
    withNul.insert(withNul.size() - 4, 1, '\0');
    EXPECT_FALSE(readXmlFile(document, withNul));
    EXPECT_EQ(document.root().firstChild, nullptr);
}

}  // namespace
}  // namespace korvane
