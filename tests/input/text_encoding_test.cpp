#include "input/source/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Writes each code unit as two bytes in the chosen order. A surrogate pair stays two units in text
// order; only the bytes inside a unit change places.
std::string utf16(std::u16string_view text, bool little, bool mark)
{
    std::string bytes;
    if (mark)
        bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        // For U+00B0 low is B0 and high is 00, so little endian appends B0 00 and big endian 00
        // B0.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

// Decodes `bytes` in blocks of `block` bytes.
std::string decodeInBlocks(TextEncoding encoding, std::string_view bytes, std::size_t block)
{
    // One decoder serves the whole input because a block may end inside a character: with blocks
    // of one byte, C2 B0 arrives in two calls and the first byte has to be remembered.
    TextDecoder decoder(encoding);
    std::string out;
    // substr shortens the last block to what is left. The block size must not be zero, or the loop
    // would never advance.
    for (std::size_t at = 0; at < bytes.size(); at += block)
        decoder.decode(bytes.substr(at, block), out);
    // Only here can the decoder know that nothing follows, so a half code unit or an unpaired high
    // surrogate at the end shows up in this call.
    decoder.finish(out);
    return out;
}

TEST(TextEncoding, GuessesFromMarksAndContent)
{
    struct Case {
        std::string bytes;
        // True when the bytes are the entire input, false when they are a sample that may stop
        // inside a character. It decides the "Temp \xC2" pair below: the lone C2 may be a cut
        // UTF-8 character in a sample, but in a whole file it makes the text latin1.
        bool whole;
        TextEncoding encoding;
        bool binary;
    };
    const std::u16string text = u"Date,Temp \u00B0C\n";
    // Literals are split after an escape when the next letter is a hex digit, as in "\xB0"
    // followed by "C"; joined, the C would become part of the escape. The binary case passes its
    // length because it contains NUL bytes.
    const std::vector<Case> cases{
        {"Date,Temp\n", true, TextEncoding::utf8, false},
        {"\xEF\xBB\xBF"
         "Date\n",
         true, TextEncoding::utf8Bom, false},
        {"Temp \xC2\xB0"
         "C\n",
         true, TextEncoding::utf8, false},
        {"Temp \xB0"
         "C\n",
         true, TextEncoding::latin1, false},
        {"Temp \xE4\n", true, TextEncoding::latin1, false},
        {"Temp \xC2", false, TextEncoding::utf8, false},  // cut by the end of the sample
        {"Temp \xC2", true, TextEncoding::latin1, false},
        {utf16(text, true, true), true, TextEncoding::utf16le, false},
        {utf16(text, false, true), true, TextEncoding::utf16be, false},
        {utf16(text, true, false), true, TextEncoding::utf16le, false},
        {utf16(text, false, false), true, TextEncoding::utf16be, false},
        {std::string("\x01\x00\x7F\x00\x00\x00\x00\x05\xFF", 9), true, TextEncoding::latin1, true},
        {"", true, TextEncoding::utf8, false},
    };
    for (const Case& c : cases) {
        const EncodingGuess guess = guessEncoding(c.bytes, c.whole);
        EXPECT_EQ(guess.encoding, c.encoding) << c.bytes;
        EXPECT_EQ(guess.binary, c.binary) << c.bytes;
    }
}

TEST(TextEncoding, DecodesEveryEncodingInBlocksOfAnySize)
{
    // "°C µ ä €" and a character outside the basic plane, in every encoding.
    const std::string expected = "Temp \xC2\xB0"
                                 "C \xC2\xB5 \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x8C\xA1\r\n";
    // U+1F321 becomes the pair D83C DF21 in UTF-16 and four bytes in UTF-8, so the decoder has to
    // join two units that small blocks deliver separately.
    const std::u16string text = u"Temp \u00B0C \u00B5 \u00E4 \u20AC \U0001F321\r\n";
    struct Case {
        TextEncoding encoding;
        std::string bytes;
        std::string decoded;
    };
    // Marks must not reach the output, and UTF-16 must decode with or without one. The latin1 case
    // leaves out the character that no single byte can hold, and expects byte 80 to give the euro
    // sign.
    const std::vector<Case> cases{
        {TextEncoding::utf8, expected, expected},
        {TextEncoding::utf8Bom, "\xEF\xBB\xBF" + expected, expected},
        {TextEncoding::utf16le, utf16(text, true, true), expected},
        {TextEncoding::utf16be, utf16(text, false, true), expected},
        {TextEncoding::utf16le, utf16(text, true, false), expected},
        {TextEncoding::latin1,
         "Temp \xB0"
         "C \xB5 \xE4 \x80\r\n",
         "Temp \xC2\xB0"
         "C \xC2\xB5 \xC3\xA4 \xE2\x82\xAC\r\n"},
    };
    for (const Case& c : cases)
        for (std::size_t block : {1u, 2u, 3u, 5u, 4096u})
            EXPECT_EQ(decodeInBlocks(c.encoding, c.bytes, block), c.decoded)
                << encodingName(c.encoding) << " in blocks of " << block;
}

TEST(TextEncoding, ReplacesBrokenUtf16)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // A lone high surrogate, a lone low surrogate, a cut final code unit.
    EXPECT_EQ(decodeInBlocks(TextEncoding::utf16le,
                             std::string("\x3D\xD8"
                                         "A\x00",
                                         4),
                             1),
              replacement + "A");
    // Blocks of three bytes also cut the A in half: 00 DC 41, then 00.
    EXPECT_EQ(decodeInBlocks(TextEncoding::utf16le,
                             std::string("\x00\xDC"
                                         "A\x00",
                                         4),
                             3),
              replacement + "A");
    // The third byte is half a unit, so its replacement can come only from finish.
    EXPECT_EQ(decodeInBlocks(TextEncoding::utf16le,
                             std::string("A\x00"
                                         "B",
                                         3),
                             2),
              "A" + replacement);
    EXPECT_EQ(decodeInBlocks(TextEncoding::utf16be, std::string("\xD8\x3D", 2), 1), replacement);
}

TEST(TextEncoding, NamesReadBack)
{
    for (TextEncoding e : {TextEncoding::utf8, TextEncoding::utf8Bom, TextEncoding::latin1, TextEncoding::utf16le,
                           TextEncoding::utf16be})
        EXPECT_EQ(encodingFromName(encodingName(e)), e);
    // Other accepted spellings: a UTF-16 name without a byte order reads as little endian, and an
    // unknown name gives no value.
    EXPECT_EQ(encodingFromName("Windows-1252"), TextEncoding::latin1);
    EXPECT_EQ(encodingFromName("UTF-16"), TextEncoding::utf16le);
    EXPECT_EQ(encodingFromName("ebcdic"), std::nullopt);
}

TEST(TextEncoding, ValidatesUtf8Strictly)
{
    EXPECT_TRUE(isValidUtf8("plain \xC2\xB0 \xF0\x9F\x8C\xA1", false));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF", false));          // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80", false));      // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80", false));  // above U+10FFFF
    // The last argument allows a sequence cut at the end. E2 announces three bytes and only two
    // are there, so the same input fails with false and passes with true.
    EXPECT_FALSE(isValidUtf8("\xE2\x82", false));
    EXPECT_TRUE(isValidUtf8("\xE2\x82", true));
}

}  // namespace
}  // namespace korvane
