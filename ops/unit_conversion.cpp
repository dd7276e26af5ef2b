#include "ops/unit_conversion.h"

#include <array>
#include <string>

#include "ops/label_match.h"

namespace korvane {
namespace {

// The formulas with their factors exactly as the conversion box names them.
double convert(int conversion, double x)
{
    switch (conversion) {
    case 0:
        return x * 0.5556 + 255.522;  // F -> K
    case 1:
        return x * 0.0005675;  // CFM -> Kg/s
    case 2:
        return (x - 32) * 0.5556;  // F -> C
    case 3:
        return x * 0.472;  // CFM -> L/s
    case 4:
        return x - 273.3;  // K -> C
    case 5:
        return x * 833.33;  // Kg/s -> L/s
    case 6:
        return x / 100;  // Percent -> Fraction
    default:
        return x * 1.8 + 32;  // C -> F
    }
}

constexpr std::array<std::string_view, 8> masks{"Tmp", "FLOW", "Tmp", "FLOW", "Tmp", "FLOW", "Valve", "Tmp"};

bool validConversion(int conversion)
{
    return conversion >= 0 && conversion < static_cast<int>(masks.size());
}

// Converts the present entries of column `col`; rows too short to reach it
// and absent entries stay as they are.
void convertColumn(TimeSeriesTable& table, std::size_t col, int conversion)
{
    for (DataRow& row : table) {
        if (col < row.size() && row.present(col))
            row.setValue(col, convert(conversion, row.value(col)));
    }
}

}  // namespace

std::string_view proposedMask(int conversion)
{
    return validConversion(conversion) ? masks[static_cast<std::size_t>(conversion)] : "ERR";
}

std::string maskFromText(std::string_view text)
{
    std::size_t chars = 0;
    std::size_t end = 0;
    // Counts UTF-8 lead bytes so that a character is never cut in half.
    for (; end < text.size(); ++end) {
        bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (lead && chars++ == maxMaskLength)
            break;
    }
    return std::string(text.substr(0, end));
}

int convertColumns(TimeSeriesTable& table, std::string_view mask, int conversion, MessageLog& log)
{
    if (mask.empty() || !validConversion(conversion))
        return 0;
    int converted = 0;
    for (std::size_t col = 0; col < table.labels.size(); ++col) {
        const std::string& label = table.labels[col];
        if (!labelContains(label, mask))
            continue;
        ++converted;
        log.append(" -> Converting data with label '" + label + "'");
        convertColumn(table, col, conversion);
    }
    log.append("Conversion completed.  Converted data in " + std::to_string(converted) + " columns.");
    return converted;
}

void convertUnits(TimeSeriesTable& table, const SettingsProvider& settings, MessageLog& log)
{
    int conversion = settings.conversion();
    if (!validConversion(conversion)) {
        log.appendAndSelect("ERROR- no conversion selected.  No conversion was performed.");
        return;
    }
    log.append("Conversion selected: " + std::string(conversionItems[static_cast<std::size_t>(conversion)]));
    std::string mask = maskFromText(settings.labelMask());
    if (mask.empty()) {
        log.append("ERROR- no label mask.  Please enter a label mask.  No conversion was performed.");
        return;
    }
    convertColumns(table, mask, conversion, log);
    log.selectLast();
}

}  // namespace korvane
