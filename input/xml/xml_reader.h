#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "output/xml_document.h"

namespace korvane {

// How the read of one XML file ended: read to its end, or stopped, with the
// reason as a message gives it.
struct XmlReadResult {
    std::string problem;  // empty when the file was read to its end

    explicit operator bool() const noexcept { return problem.empty(); }
};

// Reads one XML file into the document, appending its top-level nodes as
// children of the root after those already there. The reader is
// line-oriented and does not validate: it keeps what it recognises and skips
// the rest. A CDATA section and a document type declaration are kept byte
// for byte over as many lines as they take, the document type with its
// internal subset: a section that is an element's content, or follows its
// text, is part of the element's text; elsewhere each is a "!" node.
// Nothing a document type names (an external entity or subset) is read.
// The result is true when the file was read to its end; otherwise it names
// why the file cannot be opened (the system's reason) or why the reading
// stopped early, and at which line (a comment too short for its text, a tag,
// line, name, value or text over its length limit, a text whose closing tag
// has no ">", a CDATA section or document type without its end or over
// 1 MiB, nesting too deep, memory exhausted). Nodes added before a stop stay
// in the tree.
XmlReadResult readXmlFile(XmlDocument& document, std::string_view path);

// The same, reading from an open stream (opened in binary mode; CR LF is
// read as one line end).
XmlReadResult readXmlFile(XmlDocument& document, std::istream& in);

}  // namespace korvane
