#include "input/source/line_blocks.h"

#include "input/source/byte_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

struct Reading {
    Lines lines;   // each without its line end; "$" appended where a line end was
    Lines blocks;  // the blocks as handed out
    bool tooLong = false;
};

// Joins every line of every block into one list, so the same expectation holds for whatever block
// size is passed. Blocks and lines are copied into strings, because the views point into data that
// is gone once the reader and the source are destroyed.
Reading readLines(std::string_view bytes, std::size_t blockSize, std::size_t lineLimit = 1 << 20)
{
    test::TempFolder files;
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(files.write("in.txt", bytes), error);
    EXPECT_TRUE(source) << error;
    LineBlockReader reader(*source, lineLimit, blockSize);
    Reading r;
    std::string_view block;
    while (reader.next(block)) {
        r.blocks.emplace_back(block);
        LineCursor cursor(block);
        Line line;
        while (cursor.next(line))
            r.lines.push_back(std::string(line.text) + (line.ended ? "$" : ""));
    }
    EXPECT_FALSE(reader.readError());
    r.tooLong = reader.lineTooLong();
    return r;
}

TEST(LineBlocks, EveryLineEndEndsALine)
{
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // The byte-order mark is written as a literal of its own because a hex escape takes in every
    // hex digit that follows: the D of "Date" would become part of "\xBF".
    const std::vector<Case> cases{
        {"", {}},
        {"a\nb\n", {"a$", "b$"}},
        {"a\r\nb\r\n", {"a$", "b$"}},
        {"a\r\nb", {"a$", "b"}},              // no final line end
        {"a\rb\r", {"a$", "b$"}},             // CR alone
        {"a\rb\r\nc\n", {"a$", "b$", "c$"}},  // mixed
        {"a\r\r\n", {"a$", "$"}},
        {"\n\r\n", {"$", "$"}},
        {std::string("x\0y\n", 4), {std::string("x\0y$", 4)}},
        {"\xEF\xBB\xBF"
         "Date,T1\n1\n",
         {"Date,T1$", "1$"}},                            // byte-order mark skipped
        {"a\n\xEF\xBB\xBF\n", {"a$", "\xEF\xBB\xBF$"}},  // only at the start of the source
        {"\r", {"$"}},
    };
    // Each case runs twice. With 1 << 20 bytes the whole input fits into one block; with a block
    // size of 1, every line and even a CR LF pair is longer than a block, yet the lines must come
    // out the same.
    for (const auto& c : cases) {
        EXPECT_EQ(readLines(c.bytes, 1 << 20).lines, c.lines) << c.bytes;
        EXPECT_EQ(readLines(c.bytes, 1).lines, c.lines) << "smallest block: " << c.bytes;
    }
}

TEST(LineBlocks, BlocksHoldWholeLinesAndLongLinesStayWhole)
{
    std::string bytes;
    Lines expected;
    // Every 97th line gets 9000 extra characters, more than the three smaller block sizes below.
    // Line ends rotate through CR LF, LF and CR; the text after a lone CR starts with a digit, so
    // that CR can't pair up with a following LF.
    for (int i = 0; i < 5000; ++i) {
        std::string text = std::to_string(i * 7919) + (i % 97 == 0 ? std::string(9000, 'x') : "");
        bytes += text + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        expected.push_back(text + "$");
    }
    for (std::size_t blockSize : {std::size_t{64}, std::size_t{1000}, std::size_t{8000}, std::size_t{1} << 20}) {
        const Reading r = readLines(bytes, blockSize);
        EXPECT_EQ(r.lines, expected) << blockSize;
        for (const std::string& block : r.blocks)
            EXPECT_TRUE(block.back() == '\n' || block.back() == '\r') << "a block ends after a line end";
    }
}

TEST(LineBlocks, ALineLongerThanTheLimitEndsTheReading)
{
    // At a limit of 4096 the line of 5000 characters stops the reading: "short" is still handed
    // out, while "next" never appears. At 8192 the same bytes read through.
    const std::string bytes = "short\n" + std::string(5000, 'a') + "\nnext\n";
    Reading r = readLines(bytes, 64, 4096);
    EXPECT_TRUE(r.tooLong);
    EXPECT_EQ(r.lines, (Lines{"short$"}));
    EXPECT_FALSE(readLines(bytes, 64, 8192).tooLong);
}

// Each line longer than the limit is read past where it stands, at a block's
// start, inside it or at the end, with any line end; the lines around it are
// read whole and in order.
TEST(LineBlocks, ALongLineReadPastLeavesTheLinesAroundItWhole)
{
    struct Case {
        std::string what;
        std::string bytes;
        Lines lines;
        std::vector<std::uint64_t> longLines;  // lengths, in order
    };
    const std::string longLine(5000, 'a');
    const std::vector<Case> cases{
        {"in the middle, LF", "short\n" + longLine + "\nnext\n", {"short$", "next$"}, {5000}},
        {"first, CR LF", longLine + "\r\nnext\r\n", {"next$"}, {5000}},
        {"last, without a line end", "short\n" + longLine, {"short$"}, {5000}},
        {"CR alone", "short\r" + longLine + "\rnext\r", {"short$", "next$"}, {5000}},
        {"two in a row", "x\n" + longLine + "\n" + longLine + "b\r\n\ny\n", {"x$", "$", "y$"}, {5000, 5001}},
    };
    for (const Case& c : cases) {
        for (std::size_t blockSize : {std::size_t{64}, std::size_t{1000}, std::size_t{1} << 20}) {
            SCOPED_TRACE(c.what + ", block size " + std::to_string(blockSize));
            test::TempFolder files;
            std::string error;
            std::optional<ByteSource> source = ByteSource::open(files.write("in.txt", c.bytes), error);
            ASSERT_TRUE(source) << error;
            LineBlockReader reader(*source, 4096, blockSize);
            Lines lines;
            std::vector<std::uint64_t> longLines;
            std::string_view block;
            for (;;) {
                if (reader.lineTooLong())
                    longLines.push_back(reader.skipLongLine());
                if (!reader.next(block)) {
                    if (reader.lineTooLong())
                        continue;
                    break;
                }
                LineCursor cursor(block);
                Line line;
                while (cursor.next(line))
                    lines.push_back(std::string(line.text) + (line.ended ? "$" : ""));
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(longLines, c.longLines);
            EXPECT_EQ(reader.bytesDone(), c.bytes.size()) << "every byte is passed";
            EXPECT_EQ(reader.skipLongLine(), 0u) << "no long line left";
        }
    }
}

TEST(LineBlocks, CountsTheBytesHandedOut)
{
    test::TempFolder files;
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(files.write("in.txt", "\xEF\xBB\xBF"
                                                                              "ab\r\ncd\n"),
                                                        error);
    ASSERT_TRUE(source);
    // Three bytes of byte-order mark, four for "ab\r\n" and three for "cd\n" make 10. The mark is
    // missing from the block but counts in both size() and bytesDone().
    EXPECT_EQ(source->size(), 10u);
    LineBlockReader reader(*source, 100);
    std::string_view block;
    ASSERT_TRUE(reader.next(block));
    EXPECT_EQ(block, "ab\r\ncd\n");
    EXPECT_EQ(reader.bytesDone(), 10u);
    EXPECT_FALSE(reader.next(block));
}

TEST(ByteSource, MissingOrUnreadableFilesSayWhy)
{
    test::TempFolder files;
    std::filesystem::create_directories(files.file("folder"));
    for (const std::string& path :
         {files.file("absent.csv"), files.file("folder"), std::string("a\0b", 3), std::string()}) {
        // Declared inside the loop, so a message left by one path can't satisfy the check for the
        // next.
        std::string error;
        EXPECT_FALSE(ByteSource::open(path, error));
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(ByteSource, TailOfARegularFile)
{
    test::TempFolder files;
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(files.write("in.txt", "0123456789"), error);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->readTail(4), "6789");
    // Asking for more than the file holds gives the whole file.
    EXPECT_EQ(source->readTail(40), "0123456789");
    char first[3];
    EXPECT_EQ(source->read(first, 3), 3u) << "reading the tail leaves the reading position alone";
    EXPECT_EQ(std::string_view(first, 3), "012");
}

}  // namespace
}  // namespace korvane
