#include "ops/preview.h"

namespace korvane {

void previewData(const TimeSeriesTable&, MessageLog&) {}

} // namespace korvane
