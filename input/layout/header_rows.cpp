#include "input/layout/header_rows.h"

#include <algorithm>

#include "core/text.h"
#include "input/fields/field_splitter.h"
#include "input/layout/row_traits.h"

namespace korvane {

using namespace std::string_view_literals;

namespace {

std::string labelText(std::string_view field)
{
    return unquoteField(trim(field));
}

bool compatible(const HeaderQuery& q, std::size_t line)
{
    const std::size_t count = q.head->fieldCount(line);
    if (q.delimiter == whitespaceDelimiter)
        return count >= 1;
    return count + 1 >= q.fieldCount && count <= q.fieldCount + 1;
}

bool blank(const HeaderQuery& q, std::size_t line)
{
    return isBlankLine((*q.lines)[line]);
}

// Whether the fields where the timestamp stands (or, between runs of white
// space, any field) name a date or time.
bool namesTimeColumn(const HeaderQuery& q, std::size_t line)
{
    if (q.delimiter == whitespaceDelimiter)
        return namesTime((*q.lines)[line]);
    for (int column : *q.timeColumns) {
        const std::string_view field = q.head->field(line, static_cast<std::size_t>(column));
        if (namesTime(field) || namesElapsedTime(field))
            return true;
    }
    return false;
}

// A row of at least two fields, fewer than the data lines hold, that could
// name columns and names a date or time where the timestamp begins.
bool shortLabelRow(const HeaderQuery& q, std::size_t line)
{
    const auto fields = q.head->fields(line);
    if (q.delimiter == whitespaceDelimiter || fields.size() < 2 || fields.size() + 1 >= q.fieldCount ||
        !isLabelLike(fields))
        return false;
    return namesTimeColumn(q, line);
}

// A units row, judged on the fields outside the timestamp (whose "units" are
// often the timestamp's format, such as YYYY-MM-DD).
bool unitsRow(const HeaderQuery& q, std::size_t line)
{
    std::vector<std::string_view> fields;
    const auto all = q.head->fields(line);
    for (std::size_t c = 0; c < all.size(); ++c)
        if (std::find(q.timeColumns->begin(), q.timeColumns->end(), static_cast<int>(c)) == q.timeColumns->end())
            fields.push_back(all[c]);
    return isUnitsRow(fields);
}

// A row shorter than the data lines that describes their columns.
bool shortDescribingRow(const HeaderQuery& q, std::size_t line)
{
    return q.delimiter != whitespaceDelimiter && q.head->fieldCount(line) >= 2 && describesColumns(q, line);
}

}  // namespace

bool describesColumns(const HeaderQuery& q, std::size_t line)
{
    const auto fields = q.head->fields(line);
    if (fields.size() < 2)
        return false;
    if (isSeparatorRow(fields) || unitsRow(q, line))
        return true;
    bool timeEmpty = true;
    for (int column : *q.timeColumns)
        timeEmpty = timeEmpty && trim(q.head->field(line, static_cast<std::size_t>(column))).empty();
    std::size_t words = 0;
    for (std::string_view field : fields) {
        if (looksNumeric(field))
            return false;
        words += !trim(field).empty();
    }
    return timeEmpty && words > 0;
}

namespace {

// The offsets of a line's fields within it, for lining labels up with data
// between runs of white space.
struct Span {
    std::size_t from;
    std::size_t to;
};

std::vector<Span> spans(const HeaderQuery& q, std::size_t line)
{
    const std::string_view text = (*q.lines)[line];
    std::vector<Span> result;
    for (std::string_view field : q.head->fields(line)) {
        const auto from = static_cast<std::size_t>(field.data() - text.data());
        result.push_back({from, from + field.size()});
    }
    return result;
}

// The data column under which a label stands: the one it overlaps most, else the nearest.
std::size_t columnUnder(const std::vector<Span>& columns, Span label)
{
    std::size_t best = 0;
    long bestScore = -1'000'000'000;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const long overlap = static_cast<long>(std::min(columns[c].to, label.to)) -
                             static_cast<long>(std::max(columns[c].from, label.from));
        if (overlap > bestScore) {
            bestScore = overlap;
            best = c;
        }
    }
    return best;
}

// Labels of a row placed over whitespace-aligned columns by the characters they stand on.
void placeLabelsByCharacter(const HeaderQuery& q, std::size_t line, std::vector<std::string>& labels)
{
    const std::vector<std::string> placed = wordsUnderColumns((*q.lines)[line], *q.fixedColumns);
    for (std::size_t c = 0; c < placed.size() && c < labels.size(); ++c)
        labels[c] = placed[c];
}

// Labels of a row between runs of white space, placed by position over the data columns.
void placeLabels(const HeaderQuery& q, std::size_t line, std::vector<std::string>& labels)
{
    if (q.fixedColumns) {
        placeLabelsByCharacter(q, line, labels);
        return;
    }
    std::vector<Span> columns(q.fieldCount, Span{static_cast<std::size_t>(-1), 0});
    std::size_t looked = 0;
    for (std::size_t i = q.dataLine; i < q.head->lineCount() && looked < 20; ++i) {
        if (q.head->fieldCount(i) != q.fieldCount)
            continue;
        ++looked;
        const std::vector<Span> data = spans(q, i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            columns[c].from = std::min(columns[c].from, data[c].from);
            columns[c].to = std::max(columns[c].to, data[c].to);
        }
    }
    if (looked == 0)
        return;
    const auto fields = q.head->fields(line);
    const std::vector<Span> placed = spans(q, line);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::string& label = labels[columnUnder(columns, placed[k])];
        if (!label.empty())
            label += ' ';
        label += labelText(fields[k]);
    }
}

// Whether a row's labels are placed over the data columns by where they stand.
bool placedByPosition(const HeaderQuery& q, std::size_t line)
{
    return q.delimiter == whitespaceDelimiter &&
           (q.head->fieldCount(line) != q.fieldCount ||
            (q.fixedColumns && holdsLabelOfWords((*q.lines)[line], *q.fixedColumns)));
}

std::vector<std::string> rowLabels(const HeaderQuery& q, std::size_t line)
{
    std::vector<std::string> labels(q.fieldCount);
    // Between runs of white space, a row of as many fields as the data names them one by one;
    // labels with spaces inside (or stacked over gaps) are placed by where they stand.
    if (placedByPosition(q, line)) {
        placeLabels(q, line, labels);
        return labels;
    }
    const auto fields = q.head->fields(line);
    labels.resize(std::max(labels.size(), fields.size()));
    for (std::size_t c = 0; c < fields.size(); ++c)
        labels[c] = labelText(fields[c]);
    return labels;
}

// The row above the labels holds their upper halves: the labels stand over
// a row of dashes, and the row above them is text with gaps.
std::optional<std::size_t> upperLabels(const HeaderQuery& q, std::size_t labelLine)
{
    bool dashes = false;
    for (std::size_t i = labelLine + 1; i < q.dataLine; ++i) {
        const auto fields = q.head->fields(i);
        dashes = dashes || (!blank(q, i) && isSeparatorRow(fields) && fields.size() > 0 &&
                            trim(fields.front()).substr(0, 1) == "-");
    }
    if (!dashes || labelLine == q.firstLine || labelLine == 0)
        return std::nullopt;
    const std::size_t upper = labelLine - 1;
    if (blank(q, upper))
        return std::nullopt;
    const auto fields = q.head->fields(upper);
    std::size_t nonEmpty = 0;
    std::size_t numeric = 0;
    for (std::string_view f : fields) {
        if (trim(f).empty())
            continue;
        ++nonEmpty;
        numeric += looksNumeric(f);
    }
    std::size_t lowerNonEmpty = 0;
    for (std::string_view f : q.head->fields(labelLine))
        lowerNonEmpty += !trim(f).empty();
    if (nonEmpty == 0 || numeric * 3 > nonEmpty || nonEmpty >= lowerNonEmpty)
        return std::nullopt;
    return upper;
}

}  // namespace

HeaderRows findHeaderRows(const HeaderQuery& q)
{
    HeaderRows rows;
    rows.labels.assign(q.fieldCount, std::string());
    rows.units.assign(q.fieldCount, std::string());

    // Going up from the data: the rows that may name its columns, lowest first.
    std::vector<std::size_t> candidates;
    bool seenLabelLike = false;
    // Only rows that describe the data's columns (units, processing steps,
    // separators) stood between the row looked at and the data.
    bool nextToData = true;
    for (std::size_t i = q.dataLine; i-- > q.firstLine;) {
        if (blank(q, i))
            continue;
        if (!compatible(q, i)) {
            // A label row shorter than the data lines names their first
            // columns; the rows between it and the data describe them.
            if (nextToData && shortLabelRow(q, i)) {
                candidates.push_back(i);
                break;
            }
            if (nextToData && shortDescribingRow(q, i))
                continue;
            if (seenLabelLike)
                break;
            nextToData = false;
            continue;
        }
        const auto fields = q.head->fields(i);
        nextToData = nextToData && (isSeparatorRow(fields) || isProcessingRow(fields) || unitsRow(q, i));
        if ((*q.labelLike)[i]) {
            candidates.push_back(i);
            seenLabelLike = true;
        }
    }
    std::optional<std::size_t> label;
    // The lowest row that names the time; where that row's other fields are
    // units ("Time,degC,%RH"), no other units row stands below it, and the
    // row right above it names the columns without them, the row above is
    // the labels and this one their units.
    for (std::size_t k = 0; k < candidates.size() && !label; ++k) {
        const std::size_t row = candidates[k];
        if (!namesTimeColumn(q, row))
            continue;
        label = row;
        bool unitsBelow = false;
        for (std::size_t i = row + 1; i < q.dataLine; ++i)
            unitsBelow = unitsBelow || (!blank(q, i) && unitsRow(q, i));
        if (unitsRow(q, row) && !unitsBelow && k + 1 < candidates.size() && candidates[k + 1] + 1 == row &&
            !unitsRow(q, candidates[k + 1]))
            label = candidates[k + 1];
    }
    if (!label) {
        for (std::size_t i : candidates) {
            if (!unitsRow(q, i)) {
                label = i;
                break;
            }
        }
    }
    if (!label)
        return rows;
    // Another row on the same footing (naming the time as well, or, where
    // none does, being no units row either) could be the labels too.
    const bool namesTime = namesTimeColumn(q, *label);
    for (std::size_t i : candidates)
        if (i != *label && !unitsRow(q, i) && namesTimeColumn(q, i) == namesTime &&
            rowLabels(q, i) != rowLabels(q, *label)) {
            rows.otherLabelLine = i;
            break;
        }
    rows.labelLine = label;
    rows.labelFieldCount = q.head->fieldCount(*label);
    rows.labels = rowLabels(q, *label);
    rows.labelsPlaced = placedByPosition(q, *label);
    if (const std::optional<std::size_t> upper = upperLabels(q, *label)) {
        rows.upperLabelLine = upper;
        const std::vector<std::string> top = rowLabels(q, *upper);
        for (std::size_t c = 0; c < rows.labels.size() && c < top.size(); ++c)
            if (!top[c].empty())
                rows.labels[c] = rows.labels[c].empty() ? top[c] : top[c] + " " + rows.labels[c];
    }
    for (std::size_t i = *label + 1; i < q.dataLine; ++i) {
        const auto fields = q.head->fields(i);
        if (!blank(q, i) && describesColumns(q, i) && !unitsRow(q, i) && !isSeparatorRow(fields) &&
            !isProcessingRow(fields))
            rows.describing.push_back(rowLabels(q, i));
    }
    for (std::size_t i = *label + 1; i < q.dataLine; ++i) {
        if (!blank(q, i) && (compatible(q, i) || shortDescribingRow(q, i)) && unitsRow(q, i)) {
            rows.unitsLine = i;
            rows.units = rowLabels(q, i);
            for (std::string& unit : rows.units) {
                // [m3/h] and (°C) are written without their brackets.
                if (unit.size() >= 2 &&
                    ((unit.front() == '[' && unit.back() == ']') || (unit.front() == '(' && unit.back() == ')')))
                    unit = unit.substr(1, unit.size() - 2);
            }
            break;
        }
    }
    return rows;
}

std::string unitOfLabel(std::string_view label)
{
    label = trim(label);
    if (label.size() >= 3 && (label.back() == ')' || label.back() == ']')) {
        const char open = label.back() == ')' ? '(' : '[';
        const std::size_t at = label.rfind(open);
        if (at != std::string_view::npos && at > 0) {
            const std::string_view inner = trim(label.substr(at + 1, label.size() - at - 2));
            if (!inner.empty() && inner.size() <= 12 && inner.find(':') == std::string_view::npos &&
                inner.find("S/N") == std::string_view::npos)
                return std::string(inner);
            // "Temp, °F (S/N: 1234)": the unit stands after the comma, before the bracket.
            const std::size_t comma = label.substr(0, at).find(", ");
            if (comma != std::string_view::npos) {
                const std::string_view unit = trim(label.substr(comma + 2, at - comma - 2));
                if (isUnitLike(unit))
                    return std::string(unit);
            }
        }
    }
    const std::size_t comma = label.rfind(", ");
    if (comma != std::string_view::npos) {
        const std::string_view unit = trim(label.substr(comma + 2));
        if (isUnitLike(unit) && unit.find(':') == std::string_view::npos)
            return std::string(unit);
    }
    return {};
}

std::optional<std::int32_t> zoneOfLabel(std::string_view label)
{
    for (std::string_view name : {"GMT"sv, "UTC"sv}) {
        const std::size_t at = label.find(name);
        if (at == std::string_view::npos)
            continue;
        std::size_t p = at + name.size();
        if (p >= label.size() || (label[p] != '+' && label[p] != '-'))
            return 0;
        const bool ahead = label[p] == '+';
        ++p;
        int hours = 0;
        std::size_t digits = 0;
        while (p < label.size() && isDigit(label[p]) && digits < 2) {
            hours = hours * 10 + (label[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || hours > 14)
            return std::nullopt;
        int minutes = 0;
        if (p < label.size() && label[p] == ':')
            ++p;
        if (p + 1 < label.size() && isDigit(label[p]) && isDigit(label[p + 1])) {
            minutes = (label[p] - '0') * 10 + (label[p + 1] - '0');
            if (minutes > 59)
                return std::nullopt;
        }
        const std::int32_t offset = (hours * 60 + minutes) * 60;
        return ahead ? offset : -offset;
    }
    return std::nullopt;
}

}  // namespace korvane
