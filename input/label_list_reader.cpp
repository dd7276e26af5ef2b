#include "input/label_list_reader.h"

namespace korvane {

bool readLabelList(LabelReadMode, TimeSeriesTable&, ReadingState&, Clipboard&, MessageLog&)
{
    return true;
}

} // namespace korvane
