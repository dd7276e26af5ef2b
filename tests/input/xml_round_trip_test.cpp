#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "input/xml/xml_reader.h"
#include "output/xml_writer.h"
#include "tests/input/xml_tree_text.h"

namespace korvane {
namespace {

std::string fileBytes(const std::string& path)
{
    // Binary mode keeps CR LF as it is, so the comparison sees the real bytes on every platform.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string written(const XmlDocument& document)
{
    std::ostringstream out(std::ios::binary);
    writeXmlNode(&document.root(), &out);
    return out.str();
}

// Files in the writer's layout read back into a tree that is written as the
// same bytes; the second holds each kind of node the reader keeps (mixed
// content, comments over lines, a processing instruction's text, quotes in
// attribute values, an element whose text is a line end).
TEST(XmlRoundTrip, WrittenFileReadsBackIntoTheSameTreeAndTheSameBytes)
{
    for (const char* name : {"round_trip.xml", "kept_as_read.xml"}) {
        const std::string path = std::string(KORVANE_TEST_DATA "/xml/") + name;
        const std::string original = fileBytes(path);
        ASSERT_FALSE(original.empty()) << name;

        XmlDocument first;
        const XmlReadResult read = readXmlFile(first, path);
        ASSERT_TRUE(read) << name;
        EXPECT_TRUE(read.warnings.empty()) << name;
        EXPECT_EQ(written(first), original) << name;

        XmlDocument second;
        std::istringstream again(written(first));
        ASSERT_TRUE(readXmlFile(second, again)) << name;
        EXPECT_EQ(test::treeText(second.root()), test::treeText(first.root())) << name;
        EXPECT_EQ(written(second), original) << name;
    }
}

// Closing tags after white space, mixed content, comments, a processing
// instruction's text, quotes and text over lines: each case is written as
// it was read, but for the layout, and reads back into the same tree.
TEST(XmlRoundTrip, DocumentsComeBackAsTheyWereRead)
{
    const struct {
        const char* title;
        const char* input;
        const char* output;
    } cases[] = {
        {"closing tags on later lines and after a blank", "<r>\n<a>\n</a>\n<b> </b>\n</r>\n",
         "<r>\r\n  <a>\r\n</a>\r\n  <b> </b>\r\n</r>\r\n"},
        {"mixed content", "<r><p>Hello <b>big</b> world</p><c><![CDATA[x]]><d/></c></r>\n",
         "<r>\r\n  <p>Hello <b>big</b> world</p>\r\n  <c><![CDATA[x]]><d /></c>\r\n</r>\r\n"},
        {"mixed content over lines", "<p>one\n  <b>two\n</b>\n  three <!-- c\n -->\n</p>\n",
         "<p>one\r\n  <b>two\r\n</b>\r\n  three <!-- c\r\n -->\r\n</p>\r\n"},
        {"processing instruction with text", "<?pi some text?>\n<a/>\n", "<?pi some text?>\r\n<a />\r\n"},
        {"comments", "<!--x-->\n<!-- note -->\n<a>\n  <!-- it's\n  two -->\n</a>\n",
         "<!--x-->\r\n<!-- note -->\r\n<a>\r\n<!-- it's\r\n  two -->\r\n</a>\r\n"},
        {"attribute values holding quotes", "<a x='say \"hi\"' y=\"it's\"/>\n", "<a x='say \"hi\"' y=\"it's\"  />\r\n"},
        {"text over lines", "<t>first\nsecond\nthird</t>\n", "<t>first\r\nsecond\r\nthird</t>\r\n"},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        std::istringstream in(c.input);
        ASSERT_TRUE(readXmlFile(document, in)) << c.title;
        EXPECT_EQ(written(document), c.output) << c.title;

        XmlDocument again;
        std::istringstream back(written(document));
        ASSERT_TRUE(readXmlFile(again, back)) << c.title;
        EXPECT_EQ(test::treeText(again.root()), test::treeText(document.root())) << c.title;
        EXPECT_EQ(written(again), c.output) << c.title;
    }
}

// A start tag read over many lines is written on one: that line reads back.
TEST(XmlRoundTrip, StartTagOverManyLinesReadsBackFromItsOneLine)
{
    std::string tag = "<r>\n  <a";
    for (int i = 0; i < 1000; ++i)
        tag += "\n    key" + std::to_string(i) + "=value" + std::to_string(i);
    XmlDocument document;
    std::istringstream in(tag + ">text</a>\n</r>\n");
    ASSERT_TRUE(readXmlFile(document, in));
    const std::string text = written(document);
    const std::size_t start = text.find("<a");
    EXPECT_GT(text.find('\n', start) - start, 15'000u);  // the values in quotes, on one line
    XmlDocument again;
    std::istringstream back(text);
    ASSERT_TRUE(readXmlFile(again, back));
    EXPECT_EQ(test::treeText(again.root()), test::treeText(document.root()));
}

TEST(XmlRoundTrip, CommentsAndDeclarationsAreWrittenAsRead)
{
    XmlDocument document;
    std::istringstream in("<!DOCTYPE x>\n<a>\n<!-- note -->\n</a>\n");
    ASSERT_TRUE(readXmlFile(document, in));
    EXPECT_EQ(written(document), "<!DOCTYPE x>\r\n<a>\r\n<!-- note -->\r\n</a>\r\n");
}

// CDATA sections and a document type with its internal subset come out as
// they went in, and the file written reads back into the same tree.
TEST(XmlRoundTrip, CdataSectionsAndTheDocumentTypeAreWrittenAsRead)
{
    const std::string doctype = "<!DOCTYPE r [\n"
                                "  <!ENTITY e \"a>b\">\n"
                                "  <!ENTITY q 'say \"hi\" ]>'>\n"
                                "  <!-- it's > -->\n"
                                "]>\n";
    XmlDocument document;
    std::istringstream in(doctype + "<r>\n"
                                    "  <c><![CDATA[<raw> & ]]]]></c><d>1</d>\n"
                                    "  <e><![CDATA[\none\n  'two'\n]]></e>\n"
                                    "  <g><b/><![CDATA[<x>]]></g>\n"
                                    "</r>\n");
    ASSERT_TRUE(readXmlFile(document, in));
    const std::string expected = "<!DOCTYPE r [\r\n"
                                 "  <!ENTITY e \"a>b\">\r\n"
                                 "  <!ENTITY q 'say \"hi\" ]>'>\r\n"
                                 "  <!-- it's > -->\r\n"
                                 "]>\r\n"
                                 "<r>\r\n"
                                 "  <c><![CDATA[<raw> & ]]]]></c>\r\n"
                                 "  <d>1</d>\r\n"
                                 "  <e><![CDATA[\r\none\r\n  'two'\r\n]]></e>\r\n"
                                 "  <g><b /><![CDATA[<x>]]></g>\r\n"
                                 "</r>\r\n";
    EXPECT_EQ(written(document), expected);

    XmlDocument again;
    std::istringstream back(written(document));
    ASSERT_TRUE(readXmlFile(again, back));
    EXPECT_EQ(test::treeText(again.root()), test::treeText(document.root()));
    EXPECT_EQ(written(again), expected);
}

}  // namespace
}  // namespace korvane
