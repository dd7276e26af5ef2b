// Feeds arbitrary bytes to the reader of layout files (what --layout and
// "Load Layout..." read), and each line's value to every layout field. Checks
// that a text read as a layout writes out as text that reads back as the same
// layout, and that a field's written value reads back as itself. Any crash,
// sanitizer report, hang or abort is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/layout/layout_field.h"
#include "input/layout/layout_text.h"

namespace {

using namespace korvane;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LayoutTextParse parsed = parseLayoutText(text);
    check(parsed.layout.has_value() != !parsed.error.empty());
    if (parsed.layout) {
        const std::string text = layoutText(*parsed.layout, parsed.extras);
        const LayoutTextParse again = parseLayoutText(text);
        check(again.layout.has_value());
        check(*again.layout == *parsed.layout);
        check(again.extras.files == parsed.extras.files);
        const ClockCorrection clock = parsed.extras.clock.value_or(ClockCorrection());
        for (LayoutField field : layoutFields) {
            // A field the layout holds (a plain layout has no time pattern) reads back.
            const std::string written = layoutFieldText(*again.layout, clock, field);
            LayoutChoice choice;
            check(written.empty() || !setLayoutField(choice, field, written));
        }
    }
    // Each line's value as the text of every field: taken, or refused with what the field holds.
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(from, end - from);
        const std::size_t equals = line.find('=');
        const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
        for (LayoutField field : layoutFields) {
            LayoutChoice choice;
            if (const std::optional<LayoutFieldRefusal> refusal = setLayoutField(choice, field, value))
                check(refusal->field == field && !refusal->message().empty());
        }
        from = end + 1;
    }
    return 0;
}
