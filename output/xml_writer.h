#pragma once

#include <ostream>
#include <string_view>

#include "core/message_log.h"
#include "core/xml_document.h"

namespace korvane {

// Writes a node in the program's XML layout: two spaces of indentation per
// level, one element per line, every line end (also a line feed inside a
// value) as CR LF. Names, values and text are written as they were read,
// nothing escaped; attribute values go in double quotes, or in single
// quotes when they hold a double quote. Comments and declarations start
// their line and are written as read: "<!--" value "-->", "<!" value ">"
// (a CDATA section, a document type). A processing instruction is written
// with its attributes, or its text, before "?>". An element with mixed
// content (text nodes among its children) is written on one line, its
// content as it was read, since layout added between its children would
// change its text. Given the root, writes each of its children in order and
// nothing for the root itself. Does nothing given a null node or stream.
// Open the stream in binary mode, so that the CR LF pairs are written as
// they are.
void writeXmlNode(const XmlNode* node, std::ostream* out);

// Writes every node of the document but the root to the file at path,
// creating or replacing it. Reports through the log with the line selected:
// "Error opening XML output file" when the file cannot be opened, "Error
// writing XML output file" when the data could not all be written, else
// "XML output saved to file '<path>'". Returns true on success.
bool writeXmlFile(const XmlDocument& document, std::string_view path, MessageLog& log);

}  // namespace korvane
