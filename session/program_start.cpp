#include "session/program_start.h"

#include "core/large_page_heap.h"
#include "output/standard_descriptors.h"
#include "output/temporary_files.h"

namespace korvane {

void startProgram(char** argv)
{
    holdClosedStandardDescriptors();
    restartWithLargePageHeap(argv);
    guardSavesAgainstSignals();
}

}  // namespace korvane
