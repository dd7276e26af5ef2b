// Feeds arbitrary bytes to the XML reader, then writes and clears the tree
// it built. Any crash, sanitizer report or hang is a finding, and so is a
// file read to its end whose output does not read back whole into a tree
// written as the same bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "input/xml/xml_reader.h"
#include "output/xml_writer.h"

namespace {

std::string written(const korvane::XmlDocument& document)
{
    std::ostringstream out(std::ios::binary);
    korvane::writeXmlNode(&document.root(), &out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvane::XmlDocument document;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    const korvane::XmlReadResult first = korvane::readXmlFile(document, in);
    const std::string out = written(document);

    // What the writer wrote must read again without harm.
    korvane::XmlDocument again;
    std::istringstream back(out, std::ios::binary);
    const korvane::XmlReadResult second = korvane::readXmlFile(again, back);
    if (first && (!second || written(again) != out))
        __builtin_trap();

    korvane::clearXml(document);
    return 0;
}
