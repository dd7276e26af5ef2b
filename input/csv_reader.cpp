#include "input/csv_reader.h"

namespace korvane {

ReadResult readCsvFile(std::string_view, TimeSeriesTable&, SettingsProvider&, ReadingHost&, MessageLog&)
{
    return ReadResult::Failed;
}

} // namespace korvane
