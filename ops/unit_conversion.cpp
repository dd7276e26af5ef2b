/*
 * Converts the columns picked by a label mask and reports each step in the log. convertUnits
 * checks the user's choice and the shortened mask before convertColumns goes through the labels
 * and overwrites the matching columns in place. Nothing here records that a column was converted,
 * so running the same command again applies the conversion again.
 */
#include "ops/unit_conversion.h"

#include <string>

#include "core/limits.h"
#include "core/text_fit.h"
#include "ops/label_match.h"

namespace korvane {
namespace {

// Converts the present entries of column `col`; rows too short to reach it
// and absent entries stay as they are.
void convertColumn(TimeSeriesTable& table, std::size_t col, const ConversionInfo& conversion)
{
    for (DataRow& row : table) {
        if (col < row.size() && row.present(col))
            row.setValue(col, conversion.apply(row.value(col)));
    }
}

}  // namespace

std::string maskFromText(std::string_view text)
{
    return firstCharacters(text, limits::maxMaskCharacters);
}

int convertColumns(TimeSeriesTable& table, std::string_view mask, Conversion conversion, MessageLog& log)
{
    if (mask.empty())
        return 0;
    int converted = 0;
    for (std::size_t col = 0; col < table.labels.size(); ++col) {
        const std::string& label = table.labels[col];
        if (!labelContains(label, mask))
            continue;
        // Counts matching labels, even when the column holds no present value.
        ++converted;
        log.append(Severity::info, " -> Converting data with label '" + label + "'");
        convertColumn(table, col, info(conversion));
    }
    // Logged even when no label matched, with a count of 0.
    log.append(Severity::info, "Conversion completed.  Converted data in " + std::to_string(converted) + " columns.");
    return converted;
}

void convertUnits(TimeSeriesTable& table, std::optional<Conversion> conversion, std::string_view maskText,
                  MessageLog& log)
{
    if (!conversion) {
        log.appendAndSelect(Severity::error, "ERROR- no conversion selected.  No conversion was performed.");
        return;
    }
    log.append(Severity::info, "Conversion selected: " + std::string(info(*conversion).item));
    std::string mask = maskFromText(maskText);
    if (mask.empty()) {
        log.append(Severity::error, "ERROR- no label mask.  Please enter a label mask.  No conversion was performed.");
        return;
    }
    convertColumns(table, mask, *conversion, log);
    // The mask is not empty here, so convertColumns has ended with its completion line, and that
    // is the line selected.
    log.selectLast();
}

}  // namespace korvane
