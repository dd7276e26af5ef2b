#include "input/read_path.h"

#include "input/xml_reader.h"

namespace korvane {

bool isXmlPath(std::string_view path)
{
    return path.find(".xml") != std::string_view::npos;
}

bool readXmlPath(XmlDocument& document, std::string_view path, MessageLog& log)
{
    if (readXmlFile(document, path))
        return true;
    log.append(xmlReadProblemMessage);
    return false;
}

ReadResult readPath(std::string_view path, TimeSeriesTable& table, XmlDocument& document, SettingsProvider& settings,
                    ReadingHost& host, MessageLog& log)
{
    if (isXmlPath(path))
        return readXmlPath(document, path, log) ? ReadResult::Finished : ReadResult::Failed;
    return readCsvFile(path, table, settings, host, log);
}

}  // namespace korvane
