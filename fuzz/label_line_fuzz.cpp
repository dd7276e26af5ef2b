// Feeds arbitrary bytes to the label-line reader: as a label file read in
// every mode, split line by line with a quoted label carried across lines,
// and bound to table columns as a data file's header. Any crash, sanitizer
// report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/date_time_names.h"
#include "core/message_log.h"
#include "core/time_series_table.h"
#include "input/labels/label_line.h"
#include "input/file_labels.h"
#include "input/labels/label_list_reader.h"
#include "input/layout/column_binding.h"
#include "input/labels/repeated_labels.h"

namespace {

std::string scratchPath()
{
    return "/tmp/korvane_label_fuzz_" + std::to_string(getpid()) + ".csv";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every line on its own, a quoted label carrying over from line to line.
    LabelLineSplitter splitter;
    std::vector<std::string> labels;
    std::size_t from = 0;
    while (from <= bytes.size()) {
        std::size_t lf = bytes.find('\n', from);
        std::string_view line =
            bytes.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from + 1);
        splitter.split(labelLineText(line), labels);
        if (lf == std::string_view::npos)
            break;
        from = lf + 1;
    }

    // The first line as a data file's header, into an empty and a labelled table.
    const std::string_view header = labelLineText(bytes);
    TimeSeriesTable adopting;
    std::vector<std::string> headerLabels{"T1", "T2"};
    DiscardLog quiet;
    std::vector<std::string> headerFields;
    LabelLineSplitter(',').split(header, headerFields);
    nameRepeatedLabels(headerFields);
    const std::size_t first = headerFields.empty() ? 0 : 1;
    std::vector<int> map = bindColumns(headerFields, first, headerLabels, adopting, quiet);
    TimeSeriesTable labelled;
    labelled.labels = {"T2", "x", "\"a,b\""};
    std::vector<int> map2 = bindColumns(headerFields, first, headerLabels, labelled, quiet);
    if (map.size() != map2.size())
        std::abort();
    for (int column : map2)
        if (column < -1 || column >= static_cast<int>(labelled.labels.size()))
            std::abort();

    // The whole input as a label file, twice, as a second template reads the first again.
    const std::string path = scratchPath();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    bool allRead = false;
    for (const std::string& label : mergeLabelFiles(std::vector<std::string>{path, path}, {}, quiet, allRead))
        if (label.empty() || isDateTimeName(label))
            std::abort();
    std::remove(path.c_str());
    return 0;
}
