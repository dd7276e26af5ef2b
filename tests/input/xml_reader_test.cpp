#include "input/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
    bool finished = true;
};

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
    {"comment keeps the blank before its end", "<!-- note -->\n", "!--\"note \"\n"},
    {"comment without blanks", "<!--x-->\n", "!--\n"},
    {"comment over two lines", "<!-- one\ntwo -->\n", "!--\"one\ntwo \"\n"},
    {"declaration", "<!DOCTYPE html>\n", "!\"DOCTYPE html\"\n"},
    {"single-quoted attribute", "<item id='1'>hello</item>\n", "item(id=1)\"hello\"\n"},
    {"closing tag right after the start tag", "<a></a>\n", "a\n"},
    {"closing tag after a blank reads as a child", "<a> </a>\n", "a\n  /a\n"},
    {"closing tag on the next line reads as a child", "<a>\n</a>\n", "a\n  /a\n"},
    {"processing instructions without attributes", "<?page?>\n<?next ?>\n<a/>\n", "?page\n?next\na\n"},
    {"empty elements", "<br/>\n<hr />\n", "br\nhr\n"},
    {"nested on one line", "<a><b>x</b><c/></a>\n", "a\n  b\"x\"\n  c\n"},
    {"nested over lines", "<a>\n  <b>v</b>\n\n  <c k=\"w\" />\n</a>\n<d/>\n", "a\n  b\"v\"\n  c(k=w)\nd\n"},
    {"text over lines", "<n>first\nsecond\nthird</n>\n", "n\"first second\"\n"},
    {"text lines lose leading blanks, blank lines skipped", "<n>first\n\n \t second\nthird</n>\n",
     "n\"first second\"\n"},
    {"text cut by the end of the file", "<n>first\n  second", "n\"first second\"\n"},
    {"apostrophe in text on the start tag's line", "<t>it's</t>\n", "t\"it\"s\"\n"},
    {"tabs in text become blanks", "<t>a\tb</t>\n", "t\"a b\"\n"},
    {"no tag at all", "just text\nmore text\n", ""},
    {"empty file", "", ""},
    {"text outside tags is skipped", "junk <a>v</a>\n", "a\"v\"\n"},
    {"less-than and blank is no tag", "<< x>\n", ""},
    {"unquoted attribute before a blank", "<a x=1 >v</a>\n", "a(x=1)\"v\"\n"},
    {"unquoted attribute without a following blank", "<a x=1 y=2>v</a>\n", "a(x=1)\n"},
    {"attribute without a value", "<a x>v</a>\n", "a\n"},
    {"attribute continues on the next line", "<a x=\"1\" b>\n y=\"2\">t</a>\n", "a(x=1,y=2)\"t\"\n"},
    {"attribute value without its closing quote", "<a x=\"1>v</a>\n", "a\n"},
    {"tag cut at the end of the file", "<a><b", "a\n"},
    {"tag cut without a line", "<a", ""},
    // A line break before the first blank is part of the name.
    {"tag spanning lines", "<a\n x=\"1\">v</a>\n", "a\n(x=1)\"v\"\n"},
    {"CR LF line ends", "<a>\r\n  <b>v</b>\r\n</a>\r\n", "a\n  b\"v\"\n"},
    {"missing final line end", "<a>v</a>", "a\"v\"\n"},
    {"closing tag shorter than the name", "<abcdef>\n<b/>\n</a>", "abcdef\n  b\n"},
    {"NUL bytes are kept", std::string("<a>x\0y</a>\n", 11), std::string("a\"x\0y\"\n", 7)},
    {"short comment stops the read", "<a/>\n<!---->\n<b/>\n", "a\n!--\n", false},
    {"shorter comment stops the read", "<!--->\n", "!--\n", false},
    {"closing tag without its end", "<a>text</a\n", "a\"text\"\n", false},
    // A CDATA section is an element's text as it was read: its "<" and ">"
    // end nothing, its quotes and tabs stay, its lines keep their ends.
    {"CDATA section as an element's text", "<c><![CDATA[<raw>]]></c><d>1</d>\n", "c\"<![CDATA[<raw>]]>\"\nd\"1\"\n"},
    {"CDATA section holding ]] and ending in ]]]]>", "<c><![CDATA[a]]b]>]]]]></c>\n", "c\"<![CDATA[a]]b]>]]]]>\"\n"},
    {"CDATA section keeps quotes and tabs", "<c><![CDATA['q'\t\"]]></c>\n", "c\"<![CDATA['q'\t\"]]>\"\n"},
    {"empty CDATA section", "<c><![CDATA[]]></c>\n", "c\"<![CDATA[]]>\"\n"},
    {"CDATA section over lines", "<e>\n  <![CDATA[\none\n  'two' </e>\n]]>\n</e>\n<f/>\n",
     "e\"<![CDATA[\none\n  'two' </e>\n]]>\"\nf\n"},
    {"CDATA section between texts", "<d>t <![CDATA[<x>]]> tail</d>\n", "d\"t <![CDATA[<x>]]> tail\"\n"},
    {"CDATA sections on the lines of a text", "<d>one\n<![CDATA[a]]> two\n<![CDATA[b]]>\n</d>\n",
     "d\"one <![CDATA[a]]> two <![CDATA[b]]>\"\n"},
    {"CDATA section among elements is a node", "<g><b/><![CDATA[<x>]]></g>\n", "g\n  b\n  !\"[CDATA[<x>]]\"\n"},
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
    {"declaration inside an element is kept as read", "<a>\n<!NOTE 'x'>\n</a>\n", "a\n  !\"NOTE 'x'\"\n"},
};

INSTANTIATE_TEST_SUITE_P(Xml, XmlReadCases, testing::ValuesIn(readCases));

// Each length limit: the longest allowed item reads, one more stops the read.
struct LimitCase {
    const char* title;
    std::string (*make)(std::size_t length);
    std::size_t longest;
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.title;
}

// `length` characters in lines of at most 1000, each ended by a line feed.
std::string linesOf(std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += std::string(std::min<std::size_t>(999, length - text.size() - 1), 'x') + '\n';
    return text;
}

class XmlLimitCases : public testing::TestWithParam<LimitCase> {};

TEST_P(XmlLimitCases, LongestReadsAndOneMoreStops)
{
    const LimitCase& c = GetParam();
    XmlDocument fits;
    EXPECT_TRUE(readText(fits, c.make(c.longest)));
    XmlDocument over;
    EXPECT_FALSE(readText(over, c.make(c.longest + 1)));
}

const LimitCase limitCases[] = {
    {"element name", [](std::size_t n) { return "<" + std::string(n, 'n') + "/>\n"; }, 499},
    {"attribute name", [](std::size_t n) { return "<a " + std::string(n, 'n') + "=\"v\"/>\n"; }, 499},
    {"attribute value", [](std::size_t n) { return "<a k=\"" + std::string(n, 'v') + "\"/>\n"; }, 499},
    {"text on the start tag's line", [](std::size_t n) { return "<a>" + std::string(n, 't') + "</a>\n"; }, 499},
    {"text line", [](std::size_t n) { return "<a>x\n" + std::string(n, 't') + "\n</a>\n"; }, 499},
    // A gathered tag counts its line feeds: 2 + n + 1 + 3 characters.
    {"gathered tag", [](std::size_t n) { return "<a" + std::string(n, ' ') + "\n/>\n"; }, 2499 - 6},
    {"line read by the node parser", [](std::size_t n) { return "<a>\n" + std::string(n - 1, ' ') + "\n</a>\n"; },
     4798},
    // All that stands between "<!" and ">": "[CDATA[" and "]]" around the
    // lines; "DOCTYPE r [", a declaration, a line end and "]".
    {"CDATA section", [](std::size_t n) { return "<c><![CDATA[" + linesOf(n - 9) + "]]></c>\n"; }, 1u << 20},
    {"document type", [](std::size_t n) { return "<!DOCTYPE r [<!ELEMENT r ANY>\n" + linesOf(n - 29) + "]>\n<r/>\n"; },
     1u << 20},
};

INSTANTIATE_TEST_SUITE_P(Xml, XmlLimitCases, testing::ValuesIn(limitCases));

TEST(XmlReader, OneHugeLineStopsTheRead)
{
    XmlDocument document;
    EXPECT_FALSE(readText(document, std::string(1'000'000, 'x')));
    EXPECT_FALSE(readText(document, "<a>" + std::string(1'000'000, 'x') + "</a>"));
    EXPECT_EQ(treeText(document.root()), "");
}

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
    EXPECT_TRUE(readText(document, nested(1001)));
    clearXml(document);
    EXPECT_FALSE(readText(document, nested(100'000)));
    int levels = 0;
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
    EXPECT_EQ(document.root().firstChild->nextSibling->nextSibling->depth, 0);
}

TEST(XmlReader, BinaryGarbageNeitherCrashesNorHangs)
{
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(state >> 16));
        if (i % 97 == 0)
            garbage += "<a x='";
        if (i % 89 == 0)
            garbage += ">\n</";
    }
    XmlDocument document;
    readText(document, garbage);  // either result; no crash, no hang
    SUCCEED();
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
          StopCase{"<a>\n<b>text</b\n</a>\n", "a closing tag has no '>' on its line (line 2)"},
          StopCase{"<a><![CDATA[x\n\n", "a CDATA section has no end (\"]]>\") (line 2)"},
          StopCase{"<!DOCTYPE a [\n<!ENTITY b 'c'>\n", "a document type declaration has no end (\">\") (line 2)"},
          StopCase{"<a><![CDATA[" + linesOf(1u << 20) + "]]></a>\n",
                   "a CDATA section or document type declaration is longer than 1048576 "
                   "characters (line 1049)"}}) {
        XmlDocument document;
        std::istringstream in(c.text);
        EXPECT_EQ(readXmlFile(document, in).problem, c.problem) << c.text;
    }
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
