// Feeds arbitrary bytes to the XML reader, then writes and clears the tree
// it built. Any crash, sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "input/xml/xml_reader.h"
#include "output/xml_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvane::XmlDocument document;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    korvane::readXmlFile(document, in);

    std::ostringstream out(std::ios::binary);
    korvane::writeXmlNode(&document.root(), &out);

    // What the writer wrote must read again without harm.
    korvane::XmlDocument again;
    std::istringstream back(out.str(), std::ios::binary);
    korvane::readXmlFile(again, back);

    korvane::clearXml(document);
    return 0;
}
