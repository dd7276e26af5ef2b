#include "input/label_template.h"

namespace korvane {

bool readLabelTemplate(std::string_view, TimeSeriesTable&, ReadingState&, SettingsProvider&, Clipboard&, MessageLog&)
{
    return false;
}

bool readDroppedLabelFiles(std::span<const std::string>, TimeSeriesTable&, ReadingState&, SettingsProvider&,
                           Clipboard&, MessageLog&)
{
    return true;
}

} // namespace korvane
