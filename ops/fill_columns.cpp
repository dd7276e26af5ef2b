#include "ops/fill_columns.h"

namespace korvane {

std::size_t fillColumns(TimeSeriesTable&, std::string_view, double, bool, MessageLog&)
{
    return 0;
}

double fillValueFromText(std::string_view)
{
    return 0;
}

std::size_t fillColumnsFromText(TimeSeriesTable& table, std::string_view label, std::string_view valueText,
                                bool onlyEmpty, MessageLog& log)
{
    return fillColumns(table, label, fillValueFromText(valueText), onlyEmpty, log);
}

} // namespace korvane
