#pragma once

#include <istream>
#include <string_view>

#include "output/xml_document.h"

namespace korvane {

// Reads one XML file into the document, appending its top-level nodes as
// children of the root after those already there. The reader is
// line-oriented and does not validate: it keeps what it recognises and skips
// the rest. Returns true when the file was read to its end, false when it
// cannot be opened or reading stopped early (a comment too short for its
// text, a tag, line, name, value or text over its length limit, a text whose
// closing tag has no ">", nesting too deep, memory exhausted). Nodes added
// before a stop stay in the tree.
bool readXmlFile(XmlDocument& document, std::string_view path);

// The same, reading from an open stream (opened in binary mode; CR LF is
// read as one line end).
bool readXmlFile(XmlDocument& document, std::istream& in);

}  // namespace korvane
