#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml_document.h"

namespace korvane {

// How the read of one XML file ended: read to its end, or stopped, with the
// reason as a message gives it; and what the read passed over or mended on
// the way, each with its line.
struct XmlReadResult {
    std::string problem;                // empty when the file was read to its end
    std::vector<std::string> warnings;  // at most limits::maxQuotedLinesPerKind
    std::size_t warningsLeftOut = 0;    // further warnings, only counted

    explicit operator bool() const noexcept { return problem.empty(); }
};

// Reads one XML file into the document, appending its top-level nodes as
// children of the root after those already there. The reader does not
// validate, and keeps what it reads as it was read: names, values, text,
// comments, processing instructions, CDATA sections and the document type
// byte for byte (no reference is decoded, nothing a document type names is
// read), but for line ends, each read as a line feed. Markup, values and
// text may run over any number of lines.
//
// An element's text is its value when the element holds nothing else;
// beside other children (mixed content) each run of text is a "#text" node
// among them. White space that stands alone between an element's children
// is layout, and is not kept. The XML declaration's version and encoding,
// as any processing instruction's text that is a list of attributes, are
// its attributes; other text of one is its value.
//
// What the reader passes over or mends is named in a warning: text outside
// any element, a closing tag with no element open (passed over) or naming
// another element than the one it closes, a "<" that begins no tag (kept
// as text), elements still open at the end of the file.
//
// The result is true when the file was read to its end; otherwise it names
// why the file cannot be opened (the system's reason) or why the reading
// stopped, and at which line: markup without its end (a comment, tag,
// processing instruction, CDATA section or declaration; the line is where
// it begins), an attribute without a value, a line over 4 MiB, a name,
// value or line of text over 499, markup over 1 MiB, nesting over
// 1000 deep, memory exhausted. Nodes added before a stop stay in the tree.
XmlReadResult readXmlFile(XmlDocument& document, std::string_view path);

// The same, reading from an open stream (opened in binary mode; CR LF is
// read as one line end).
XmlReadResult readXmlFile(XmlDocument& document, std::istream& in);

}  // namespace korvane
