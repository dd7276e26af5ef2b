// Feeds arbitrary bytes to layout detection as the start of a file (and, for
// a long file, as its end), then reads the file's lines with the layout found:
// fields, values and timestamps. The first byte chooses whether the bytes
// are the whole file, the selected date format and whether a tail is given.
// Checks that detection always answers (a layout or a reason), that a layout
// reads back from its text, and that its columns agree with its timestamp.
// Any crash, sanitizer report, hang or abort is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "datetime/local_time.h"
#include "input/fields/field_splitter.h"
#include "input/fields/value_reader.h"
#include "input/layout/describe_layout.h"
#include "input/layout/detect_layout.h"
#include "input/layout/layout_sample.h"
#include "input/layout/layout_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "America/New_York", 1);
    tzset();
    korvane::localTimeZoneChanged();
    return 0;
}

namespace {

using namespace korvane;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads every line from the data line on as the reader would.
void readWith(const FileLayout& layout, std::string_view bytes)
{
    std::string text;
    TextDecoder decoder(layout.encoding);
    decoder.decode(bytes, text);
    decoder.finish(text);
    const std::vector<std::string_view> lines = cutLines(text, true);
    std::vector<std::string_view> fields(layout.columns.size() + 2);
    std::vector<std::string_view> timeFields(layout.timeColumns.size());
    for (std::size_t i = static_cast<std::size_t>(layout.dataLine - 1); i < lines.size(); ++i) {
        const std::size_t count = splitFields(lines[i], layout.delimiter, fields);
        for (std::size_t c = 0; c < count && c < fields.size(); ++c) {
            const ValueReading reading = classifyValue(fields[c], layout.decimalMark, layout.digitGroup);
            check(reading.kind != ValueKind::number || reading.value == reading.value);
            // A number under the file's marks is one under some marks.
            check(reading.kind != ValueKind::number || looksLikeNumber(fields[c]) ||
                  classifyValue(fields[c], '.').kind == ValueKind::number);
        }
        if (!layout.timePattern)
            continue;
        bool complete = true;
        for (std::size_t k = 0; k < layout.timeColumns.size(); ++k) {
            const auto column = static_cast<std::size_t>(layout.timeColumns[k]);
            complete = complete && column < count && column < fields.size();
            if (complete)
                timeFields[k] = fields[column];
        }
        if (complete) {
            const std::optional<PatternTime> time = layout.timePattern->read(timeFields);
            check(!time || isRealDate(time->fields.year, time->fields.month, time->fields.day));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    LayoutSample sample;
    sample.headIsWholeFile = (control & 1) == 0;
    sample.selectedFormat = dateFormatAt(static_cast<int>(control >> 1) % 14 - 1);  // none, or any of the list
    sample.head = bytes.substr(0, layoutSampleBytes);
    if (!sample.headIsWholeFile && (control & 0x80) != 0)
        sample.tail = bytes.substr(bytes.size() / 2);
    sample.fileName = "fuzz.csv";

    const LayoutDetection detection = detectLayout(sample);
    if (!detection.layout) {
        check(!detection.refusal.reason.empty());
        return 0;
    }
    const FileLayout& layout = *detection.layout;
    check(layout.dataLine >= 1 && layout.labelLine < layout.dataLine);
    check(!layout.timeColumns.empty());
    for (int column : layout.timeColumns)
        check(column >= 0 && static_cast<std::size_t>(column) < layout.columns.size() &&
              layout.columns[static_cast<std::size_t>(column)].role == ColumnRole::time);
    check((layout.kind == LayoutKind::plain) == !layout.timePattern.has_value());
    check(layout.kind == LayoutKind::plain || layout.timePattern->fieldCount() == layout.timeColumns.size());

    const LayoutTextParse back = parseLayoutText(layoutText(layout));
    check(back.layout.has_value() && *back.layout == layout);
    describeLayout(layout);
    readWith(layout, sample.head);
    return 0;
}
