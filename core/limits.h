#pragma once

#include <cstddef>

namespace korvane::limits {

// Every fixed size the program honours, each named once. A text or list that
// would exceed one is refused with a message or fitted with fitText (never
// cut in the middle of a UTF-8 character); none is ever written past.

// Values a row holds, and so columns a table takes. Keeps one row's storage
// bounded whatever a header asks for.
inline constexpr std::size_t maxColumns = 4095;

// Bytes of a path that the read and label commands take. Users' files and
// label lists are known by these names in messages of a fixed width; a longer
// name is refused rather than cut, since a cut name would name another file.
inline constexpr std::size_t maxPathBytes = 259;

// Bytes of a file's first line read for its labels. A longer first line is no
// label line; the read is refused instead of running on through a file
// without line ends.
inline constexpr std::size_t maxLabelLineBytes = std::size_t{1} << 20;

// Bytes of one data line. A longer line is read past with a warning that
// names it; in a stream, where reading past it might never end, it ends the
// read with an error. The rows before it are kept either way. Wide files of
// thousands of columns stay far below it.
inline constexpr std::size_t maxDataLineBytes = std::size_t{64} << 20;

// Fields of one data line: a line of maxDataLineBytes holds at most one
// field more than it has bytes.
inline constexpr std::size_t maxLineFields = maxDataLineBytes + 1;

// The last line a file layout may name as its label, units or first data
// line. The lines before the data are read through one by one; a larger
// number is no header of a logger file but a slip of the keyboard.
inline constexpr int maxLayoutLine = 100'000'000;

// Bytes of an output template's first line, and of one of its labels.
inline constexpr std::size_t maxTemplateLineBytes = 1989;
inline constexpr std::size_t maxTemplateLabelBytes = 199;

// Bytes of a split save's dated file names and of the save's closing message.
inline constexpr std::size_t maxOutputNameBytes = 309;

// Bytes of the short notes of a read ("Starting day ...", the format found)
// and of the text of a skipped line quoted in the log.
inline constexpr std::size_t maxNoteBytes = 50;
inline constexpr std::size_t maxQuotedLineBytes = 200;

// Bytes of a line that names a file the user entered ("Entered file '...'").
inline constexpr std::size_t maxEnteredLineBytes = 199;

// Bytes of an XML save's closing message.
inline constexpr std::size_t maxXmlMessageBytes = 500;

// Characters of the label mask taken from its box.
inline constexpr std::size_t maxMaskCharacters = 18;

// Threads a read or a save is spread over. More than a machine has cores
// only costs memory; past this a request is surely a mistake.
inline constexpr unsigned maxThreads = 256;

// Lines of one kind that a read quotes in the log per file; the rest are
// counted in one closing line, so a file of bad lines cannot flood the log.
inline constexpr std::size_t maxQuotedLinesPerKind = 20;

}  // namespace korvane::limits
