#include "ops/fill_blanks.h"

namespace korvane {

bool fillBlanks(TimeSeriesTable&, MessageLog&)
{
    return false;
}

} // namespace korvane
