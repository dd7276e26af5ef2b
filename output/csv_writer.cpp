#include "output/csv_writer.h"

namespace korvane {

bool writeCsv(const TimeSeriesTable&, std::string_view, const SettingsProvider&, MessageLog& log)
{
    log.appendAndSelect("ERROR: Problem encountered opening CSV output file.  No data was saved to file.");
    return false;
}

} // namespace korvane
