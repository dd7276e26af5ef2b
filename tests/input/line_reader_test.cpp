/*
 * Checks a line reader that hands out text in pieces, writing each byte string to a temporary file
 * first. CR LF comes out as a single line feed, whereas a lone CR stays in the text. A line too
 * long for one piece is split, and only its last piece carries the line feed. Results must not
 * depend on the block size, and the reader's counters follow the bytes of the file rather than
 * those of the pieces.
 */
#include "input/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace korvane {
namespace {

// The handle is declared before the reader and so outlives it. Each piece is copied before the
// next call to next() sets the view anew.
std::vector<std::string> piecesOf(std::string_view bytes, std::size_t blockSize = 1 << 22)
{
    test::TempFolder files;
    FileHandle file = openForReading(files.write("in.txt", bytes));
    EXPECT_TRUE(file);
    LineReader reader(file.get(), blockSize);
    std::vector<std::string> pieces;
    std::string_view piece;
    while (reader.next(piece))
        pieces.emplace_back(piece);
    EXPECT_FALSE(reader.readError());
    return pieces;
}

using Pieces = std::vector<std::string>;

TEST(LineReader, LineEndsReadAsOneLineFeed)
{
    struct Case {
        std::string bytes;
        Pieces expected;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"a\nb\n", {"a\n", "b\n"}},
        {"a\r\nb\r\n", {"a\n", "b\n"}},
        {"a\r\nb", {"a\n", "b"}},  // no final line end
        {"a\rb\r\n", {"a\rb\n"}},  // a lone CR is text
        {"a\r\r\n", {"a\r\n"}},
        {"\n\r\n", {"\n", "\n"}},
        {std::string("x\0y\n", 4), {std::string("x\0y\n", 4)}},
        {"\xEF\xBB\xBF"
         "Date,T1\n1\n",
         {"Date,T1\n", "1\n"}},                            // byte-order mark skipped
        {"a\n\xEF\xBB\xBF\n", {"a\n", "\xEF\xBB\xBF\n"}},  // only at the start of the file
        {"\r", {"\r"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(piecesOf(c.bytes), c.expected) << c.bytes;
}

// The limit of 3989 includes the line feed: 3988 characters and "\n" fit in one piece, while 3989
// characters push the "\n" into a piece of its own. The dropped CR takes no room. A line of 5000
// splits into 3989 and 1011 characters, the latter with the line feed.
TEST(LineReader, LongLinesComeOutInPiecesOfAtMost3989Characters)
{
    const std::string a3988(3988, 'a');
    const std::string a3989(3989, 'a');
    const std::string a5000(5000, 'a');
    struct Case {
        std::string bytes;
        Pieces expected;
    };
    const std::vector<Case> cases{
        {a3988 + "\n", {a3988 + "\n"}},
        {a3988 + "\r\n", {a3988 + "\n"}},
        {a3989 + "\n", {a3989, "\n"}},
        {a3989 + "\r\n", {a3989, "\n"}},
        {a3989, {a3989}},
        {a5000 + "\nb\n", {a3989, std::string(1011, 'a') + "\n", "b\n"}},
        {std::string(3989 * 2 + 1, 'a'), {a3989, a3989, "a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piecesOf(c.bytes), c.expected) << c.bytes.size();
        EXPECT_EQ(piecesOf(c.bytes, 1), c.expected) << "smallest block, " << c.bytes.size();
    }
}

TEST(LineReader, PiecesStayWholeAcrossBlockBoundaries)
{
    std::string bytes;
    Pieces expected;
    // The lines add up to about 45,000 bytes, so blocks of 8000 end at varied places within them.
    for (int i = 0; i < 5000; ++i) {
        std::string line = std::to_string(i * 7919) + (i % 3 == 0 ? "\r\n" : "\n");
        bytes += line;
        // Turns the line as written into the line as read: "0\r\n" becomes "0\n", while "7919\n"
        // has no CR before its line feed and stays as it is.
        if (line.size() > 1 && line[line.size() - 2] == '\r')
            line.erase(line.size() - 2, 1);
        expected.push_back(line);
    }
    EXPECT_EQ(piecesOf(bytes, 8000), expected);
}

TEST(LineReader, CountsBytesAndBlocks)
{
    test::TempFolder files;
    FileHandle file = openForReading(files.write("in.txt", "ab\r\ncd\n"));
    LineReader reader(file.get());
    std::string_view piece;
    ASSERT_TRUE(reader.next(piece));
    // The piece "ab\n" has three characters, but four bytes of the file were used, since the CR
    // counts too. The second line brings the total to 7.
    EXPECT_EQ(reader.bytesConsumed(), 4u);
    ASSERT_TRUE(reader.next(piece));
    EXPECT_EQ(reader.bytesConsumed(), 7u);
    EXPECT_FALSE(reader.next(piece));
    EXPECT_EQ(reader.blocksRead(), 1u);
}

TEST(LineReader, MissingFileCannotBeOpened)
{
    test::TempFolder files;
    EXPECT_FALSE(openForReading(files.file("absent.csv")));
    EXPECT_FALSE(openForReading(""));
    EXPECT_FALSE(openForReading(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace korvane
