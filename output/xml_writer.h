#pragma once

#include <ostream>
#include <string_view>

#include "core/message_log.h"
#include "output/xml_document.h"

namespace korvane {

// Writes a node in the program's XML layout: two spaces of indentation per
// level, one element per line, attribute values in double quotes, nothing
// escaped, every line end (also a line feed inside a value) as CR LF.
// Comments and declarations start their line; a declaration (a CDATA
// section, a document type) is written "<!" value ">", as it was read. Given
// the root, writes each of its children in order and nothing for the root
// itself. Does nothing given a null node or stream. Open the stream in
// binary mode, so that the CR LF pairs are written as they are.
void writeXmlNode(const XmlNode* node, std::ostream* out);

// Writes every node of the document but the root to the file at path,
// creating or replacing it. Reports through the log with the line selected:
// "Error opening XML output file" when the file cannot be opened, "Error
// writing XML output file" when the data could not all be written, else
// "XML output saved to file '<path>'". Returns true on success.
bool writeXmlFile(const XmlDocument& document, std::string_view path, MessageLog& log);

}  // namespace korvane
