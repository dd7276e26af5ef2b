#pragma once

#include <string_view>

#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "input/csv_reader.h"
#include "output/xml_document.h"

namespace korvane {

// The message for an XML file that could not be read to its end.
inline constexpr std::string_view xmlReadProblemMessage = "Problem reading XML file.";

// True when the path is read as XML rather than CSV: it contains ".xml"
// anywhere (case-sensitive, so "data.xml.csv" is XML and "DATA.XML" is not).
bool isXmlPath(std::string_view path);

// Reads an XML path into the document. On failure appends
// "Problem reading XML file." to the log and returns false; a success writes
// no line. Nodes added before a failure stay.
bool readXmlPath(XmlDocument& document, std::string_view path, MessageLog& log);

// Reads one path chosen with the read command: an XML path into the
// document (Finished, or Failed after "Problem reading XML file."), any
// other path into the table with readCsvFile. For an XML path the caller
// writes no line of its own, neither before nor after the read.
ReadResult readPath(std::string_view path, TimeSeriesTable& table, XmlDocument& document, SettingsProvider& settings,
                    ReadingHost& host, MessageLog& log);

}  // namespace korvane
