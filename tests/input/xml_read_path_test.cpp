/*
 * Checks how a path is chosen for the XML reader and what a failed read leaves behind. isXmlPath
 * decides by the path's text alone, and readPath then fills the XmlDocument instead of the table.
 * Reads into the same document add up, so the order of the calls in each test matters.
 */
#include "input/read_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/input/xml_tree_text.h"

namespace korvane {
namespace {

TEST(XmlReadPath, OnlyPathsContainingLowerCaseDotXmlAreXml)
{
    // The text ".xml" counts anywhere in the path, so "dir.xml/data.csv" is XML although the file
    // name ends in .csv, while "DATA.XML" is not.
    const struct {
        const char* path;
        bool xml;
    } cases[] = {
        {"a/data.xml", true}, {"data.xml.csv", true}, {"dir.xml/data.csv", true}, {"DATA.XML", false},
        {"data.Xml", false},  {"data.csv", false},    {"dataxml", false},         {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isXmlPath(c.path), c.xml) << c.path;
}

TEST(XmlReadPath, FailureLogsTheProblemAndKeepsEarlierNodes)
{
    XmlDocument document;
    MemoryLog log;
    EXPECT_TRUE(readXmlPath(document, KORVANE_TEST_DATA "/xml/round_trip.xml", log));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(readXmlPath(document, KORVANE_TEST_DATA "/xml/missing.xml", log));
    // Unlike the missing file, this one fails part of the way through, after nodes have been
    // added. Each failure logs one line.
    EXPECT_FALSE(readXmlPath(document, KORVANE_TEST_DATA "/xml/short_comment.xml", log));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Problem reading XML file.", "Problem reading XML file."}));
    EXPECT_EQ(log.selected, -1);

    // The short comment's node and the one before it stay after the first file's nodes.
    const XmlNode* node = document.root().firstChild.get();
    std::vector<std::string> topLevel;
    // Follows siblings only, so nested elements do not appear in the list.
    for (; node; node = node->nextSibling.get())
        topLevel.push_back(node->name);
    EXPECT_EQ(topLevel, (std::vector<std::string>{"?xml", "root", "?target", "second", "kept", "!--"}));
}

TEST(XmlReadPath, XmlPathsGoToTheXmlReader)
{
    TimeSeriesTable table;
    XmlDocument document;
    HeadlessSettings settings;
    HeadlessReadingHost host;
    MemoryLog log;
    EXPECT_EQ(readPath(KORVANE_TEST_DATA "/xml/round_trip.xml", table, document, settings, host, log),
              ReadResult::Finished);
    EXPECT_EQ(readPath(KORVANE_TEST_DATA "/xml/missing.xml", table, document, settings, host, log), ReadResult::Failed);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Problem reading XML file."});
    // The failed second read used the same document, so this also shows that the first file's
    // nodes survived it.
    EXPECT_NE(document.root().firstChild, nullptr);
    EXPECT_EQ(table.rowCount(), 0u);
}

}  // namespace
}  // namespace korvane
