#include "input/file_labels.h"

#include <array>
#include <optional>

#include "core/date_time_names.h"
#include "core/limits.h"
#include "core/quoted_name.h"
#include "input/data_file_reader.h"
#include "input/labels/label_line.h"
#include "input/labels/label_list_reader.h"
#include "input/plain_header.h"
#include "input/source/byte_source.h"
#include "input/source/line_blocks.h"

namespace korvane {
namespace {

// The first line of a file, or the error line that says why there is none.
struct FirstLine {
    std::optional<std::string> text;
    std::string error;
};

// The first line of the file at `path`; none, with the reason, when the
// file cannot be opened or read, or its first line is longer than a label
// line may be.
FirstLine readFirstLine(const std::string& path)
{
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(path, error);
    if (!source)
        return {std::nullopt, "Error opening label file " + quotedName(path) + ": " + error + "."};
    LineBlockReader reader(*source, limits::maxLabelLineBytes, 64 * 1024);
    std::string_view block;
    if (!reader.next(block)) {
        if (reader.lineTooLong())
            return {std::nullopt, "Error reading label file " + quotedName(path) + ": its first line is longer than " +
                                      std::to_string(limits::maxLabelLineBytes) + " bytes."};
        if (reader.readError())
            return {std::nullopt, "Error reading label file " + quotedName(path) + ": " + source->errorText() + "."};
        return {std::string(), {}};
    }
    Line line;
    LineCursor(block).next(line);
    return {std::string(line.text), {}};
}

// The delimiter of a line that holds only labels: of comma, semicolon and
// tab the one found most often outside double quotes; a comma on a tie.
char labelLineDelimiter(std::string_view line)
{
    constexpr std::array<char, 3> candidates{',', ';', '\t'};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    for (char c : line) {
        // A doubled quote toggles twice and so changes nothing. In `"a,b";c;d` the comma is
        // skipped and two semicolons are counted, which makes the semicolon the delimiter.
        if (c == '"')
            quoted = !quoted;
        for (std::size_t i = 0; i < candidates.size() && !quoted; ++i)
            counts[i] += c == candidates[i] ? 1 : 0;
    }
    std::size_t best = 0;
    // The strict comparison keeps the earlier candidate on a tie, so a line with none of the
    // three, such as a single label, gives a comma.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

}  // namespace

std::vector<std::string> mergeLabelFiles(std::span<const std::string> paths, const SettingsForFile& settingsForFile,
                                         MessageLog& log, bool& allRead, std::size_t firstDataFile)
{
    allRead = true;
    LabelMerge merge;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        const FileReadSettings settings = settingsForFile ? settingsForFile(path) : FileReadSettings{};
        const std::string prefix = labelPrefix(path, settings);
        const LayoutDetection detection = detectFileLayout(path, settings);
        if (detection.layout && detection.layout->kind == LayoutKind::detected) {
            merge.addLabels(channelLabels(*detection.layout, prefix), log);
            continue;
        }
        const FirstLine first = readFirstLine(path);
        if (!first.text) {
            log.append(Severity::error, first.error);
            allRead = false;
            continue;
        }
        const std::optional<std::string>& line = first.text;
        if (detection.layout && i >= firstDataFile) {
            const std::string_view labelText = plainLabelText(*line, *detection.layout);
            const PlainHeader header = plainHeader(labelText, *detection.layout, path);
            std::vector<std::string> labels = header.fields;
            for (std::string& label : labels)
                if (!label.empty() && !isDateTimeName(label))
                    label.insert(0, prefix);
            const auto first = static_cast<std::ptrdiff_t>(std::min(header.firstValue, labels.size()));
            merge.addTimestampLabels(std::vector<std::string>(labels.begin(), labels.begin() + first));
            merge.addLabels(std::vector<std::string>(labels.begin() + first, labels.end()), log);
            continue;
        }
        if (detection.layout) {
            const std::string_view labelText = plainLabelText(*line, *detection.layout);
            merge.addTimestampLabels(plainTimestampLabels(labelText, *detection.layout, prefix));
            merge.addLine(labelText, log, plainHeaderDelimiter(labelText, detection.layout->delimiter), prefix);
            continue;
        }
        merge.addLine(*line, log, labelLineDelimiter(labelLineText(*line)), prefix);
    }
    return merge.finish(log);
}

}  // namespace korvane
