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
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string written(const XmlDocument& document)
{
    std::ostringstream out(std::ios::binary);
    writeXmlNode(&document.root(), &out);
    return out.str();
}

TEST(XmlRoundTrip, WrittenFileReadsBackIntoTheSameTreeAndTheSameBytes)
{
    const std::string path = KORVANE_TEST_DATA "/xml/round_trip.xml";
    const std::string original = fileBytes(path);
    ASSERT_FALSE(original.empty());

    XmlDocument first;
    ASSERT_TRUE(readXmlFile(first, path));
    EXPECT_EQ(written(first), original);

    XmlDocument second;
    std::istringstream again(written(first));
    ASSERT_TRUE(readXmlFile(second, again));
    EXPECT_EQ(test::treeText(second.root()), test::treeText(first.root()));
    EXPECT_EQ(written(second), original);
}

TEST(XmlRoundTrip, CommentsGainTheWritersBlanksAndDeclarationsAreWrittenAsRead)
{
    XmlDocument document;
    std::istringstream in("<!DOCTYPE x>\n<a>\n<!-- note -->\n</a>\n");
    ASSERT_TRUE(readXmlFile(document, in));
    EXPECT_EQ(written(document), "<!DOCTYPE x>\r\n<a>\r\n<!-- note  -->\r\n</a>\r\n");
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
                                 "  <g>\r\n"
                                 "    <b />\r\n"
                                 "<![CDATA[<x>]]>\r\n"
                                 "  </g>\r\n"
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
