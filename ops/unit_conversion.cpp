#include "ops/unit_conversion.h"

namespace korvane {

std::string_view proposedMask(int)
{
    return "ERR";
}

std::string maskFromText(std::string_view text)
{
    return std::string(text.substr(0, maxMaskLength));
}

int convertColumns(TimeSeriesTable&, std::string_view, int, MessageLog&)
{
    return 0;
}

void convertUnits(TimeSeriesTable&, const SettingsProvider&, MessageLog&) {}

} // namespace korvane
