/*
 * Checks that the XML reader and writer fit together. A file is read, written, read again and
 * written again, and both trees and all bytes must match. A second test shows input that the
 * writer does not give back unchanged, because it adds blanks and its own line ends.
 */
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

TEST(XmlRoundTrip, WrittenFileReadsBackIntoTheSameTreeAndTheSameBytes)
{
    const std::string path = KORVANE_TEST_DATA "/xml/round_trip.xml";
    const std::string original = fileBytes(path);
    // A file that cannot be opened also yields an empty string, so this stops the test before it
    // compares nothing.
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

TEST(XmlRoundTrip, CommentsAndDeclarationsGainTheWritersBlanks)
{
    XmlDocument document;
    std::istringstream in("<!DOCTYPE x>\n<a>\n<!-- note -->\n</a>\n");
    ASSERT_TRUE(readXmlFile(document, in));
    // The reader keeps the blank after "note" and the writer adds its own, which makes two. The
    // line feeds of the input come out as CR LF.
    EXPECT_EQ(written(document), "<! DOCTYPE x >\r\n<a>\r\n<!-- note  -->\r\n</a>\r\n");
}

}  // namespace
}  // namespace korvane
