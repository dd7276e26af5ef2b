#pragma once

#include <cstddef>
#include <string_view>

#include "input/fields/value_reader.h"
#include "input/records/record.h"

namespace korvane {

// Every field of a data line is counted where it went, so that a read can
// account for every number it was given.

// Reads a field where a reading stands: a number (its whole part grouped
// by `group`, where the file groups digits) is stored in `value`; an empty
// field, a token for no reading and text are counted. Of text, the fields
// that would read as a number with the other decimal mark (a mark the
// delimiter cannot be) are counted too.
inline void takeField(std::string_view field, char decimalMark, DigitGroup group, char delimiter, Record& record,
                      double& value, FieldTally& tally) noexcept
{
    if (const std::optional<double> v = readValueQuickly(field, decimalMark, group)) {
        value = *v;
        ++record.readings;
        return;
    }
    if (isBlankField(field)) {
        ++record.blanks;
        return;
    }
    if (classifyValue(field, decimalMark, group).kind != ValueKind::text) {
        ++tally.absent;
        return;
    }
    ++record.textValues;
    const char other = decimalMark == '.' ? ',' : '.';
    if (delimiter != other && readsWithOtherMark(field, decimalMark))
        ++record.otherMarkValues;
}

// Counts a field that is read past (`field` is its place in the line,
// counted from 0): a number there is counted with its place, and so is text
// that would read as a number with other marks ("1,5" in a file of decimal
// points): it stood for a reading all the same.
inline void passField(std::string_view field, std::size_t place, char decimalMark, DigitGroup group,
                      RecordBlock& block) noexcept
{
    switch (classifyValue(field, decimalMark, group).kind) {
    case ValueKind::number:
        ++block.tally.passedNumbers;
        block.countPassed(place);
        return;
    case ValueKind::missing:
        if (isBlankField(field))
            ++block.tally.passedBlanks;
        else
            ++block.tally.absent;
        return;
    case ValueKind::text:
        if (looksLikeNumber(field)) {
            ++block.tally.passedNumbers;
            block.countPassed(place);
            return;
        }
        ++block.tally.passedText;
        return;
    }
}

}  // namespace korvane
