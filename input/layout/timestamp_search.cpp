#include "input/layout/timestamp_search.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/option_ref.h"
#include "datetime/civil_calendar.h"
#include "input/layout/file_layout.h"
#include "input/layout/label_repeats.h"
#include "input/layout/row_traits.h"
#include "input/layout/timestamp_shapes.h"

namespace korvane {

namespace {

// Both ends are included in the range that readLine tests.
constexpr std::int32_t earliestYear = 1970;
constexpr std::int32_t latestYear = 2100;
// The most fields a timestamp may be spread over.
constexpr std::size_t maxTimeFields = 8;
// Marks an evaluation without a data line; no real line index reaches this value.
constexpr std::size_t npos = static_cast<std::size_t>(-1);
// The most patterns tried on the lines, the likeliest first: each is tried on
// every line, and a line of hundreds of dates must not make detection slow.
constexpr std::size_t maxCandidates = 64;

// One way to read the timestamp. The columns count from 0 and stand in the order of the pattern's
// parts, which are separated by "|".
struct Candidate {
    std::vector<int> columns;
    std::string patternText;
    ShapeKind kind = ShapeKind::dateTime;
};

// What one candidate makes of the sample. `candidate` is its index in the candidate list. The two
// vectors of times have an entry for each line of their table, but stay empty when the pattern
// text does not parse, so code that indexes them has to check `pattern` or emptiness first.
struct Evaluation {
    std::size_t candidate = 0;
    std::optional<TimePattern> pattern;
    std::vector<std::optional<std::int64_t>> headTimes;
    std::vector<std::optional<std::int64_t>> tailTimes;
    std::size_t dataLine = npos;
    std::size_t reads = 0;     // lines read from the data line on, and in the tail
    std::size_t rawReads = 0;  // lines read anywhere
    StepSummary steps;
    std::string rejection;  // why the pattern is not taken; empty when it may be
    bool jumps = false;     // the only reason is times that jump back and forth
};

std::string columnList(const std::vector<int>& columns)
{
    return (columns.size() == 1 ? "column " : "columns ") + columnNumbers(columns);
}

// A line quoted in a message: at most 60 bytes, never cut inside a UTF-8 character.
std::string quoted(std::string_view line)
{
    constexpr std::size_t most = 60;
    if (line.size() <= most)
        return "\"" + std::string(line) + "\"";
    std::size_t cut = most;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to that character's
    // first byte and leaves it out whole. line[cut] exists because the line is longer than the
    // limit.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    std::string text = "\"";
    text += line.substr(0, cut);
    text += "...\"";
    return text;
}

// The time of one line as `pattern` reads the fields of `columns`; `plausible`
// tells whether its year lies in the range a logger's clock may show.
std::optional<std::int64_t> readLine(const TimePattern& pattern, const FieldTable& table, std::size_t line,
                                     const std::vector<int>& columns, bool& plausible)
{
    // Stays true for a line that does not read, so false means a time was read and its year is out
    // of range.
    plausible = true;
    // Room for maxTimeFields views; `columns` must not be longer than that.
    std::array<std::string_view, maxTimeFields> fields;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto column = static_cast<std::size_t>(columns[k]);
        // A line too short to have the column does not read, which is no error: event lines and
        // comments come through here too.
        if (column >= table.fieldCount(line))
            return std::nullopt;
        fields[k] = table.field(line, column);
    }
    const std::optional<PatternTime> time = pattern.read(std::span(fields.data(), columns.size()));
    if (!time)
        return std::nullopt;
    const DateTimeFields& f = time->fields;
    plausible = f.year >= earliestYear && f.year <= latestYear;
    const std::int64_t wall = wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second);
    // A time with a zone is brought to UTC, 12:00 at +01:00 becoming 11:00, so that lines with
    // different offsets compare. Without a zone the wall clock stands as it is.
    return time->hasZone ? wall - time->zoneOffset : wall;
}

// The first line of the data: the earliest reading line from which on, to
// the last reading line of the head, no row that names columns stands, no
// more than three non-blank lines in a row fail to read, and at least half
// the non-blank lines read. Lines after the last reading line are a footer
// (a summary, a count of records): they end nothing, but count among the
// lines of which half must read. Event lines and comments
// inside the data are read past one by one later; starting the data after
// them would lose the readings before.
std::size_t dataStart(const std::vector<std::optional<std::int64_t>>& times, const TimestampQuery& q)
{
    const FieldTable& head = *q.head;
    std::size_t start = npos;
    std::size_t nonBlank = 0;
    std::size_t reading = 0;
    std::size_t failingRun = 0;
    for (std::size_t i = head.lineCount(); i-- > q.firstLine;) {
        if (head.fieldCount(i) == 0 || (head.fieldCount(i) == 1 && isBlankLine(head.field(i, 0))))
            continue;
        ++nonBlank;
        if (reading == 0 && !times[i])
            continue;
        if (times[i]) {
            ++reading;
            failingRun = 0;
            if (reading * 2 >= nonBlank)
                start = i;
            continue;
        }
        // A row of words under every reading (a closing comment) names no columns, and one that repeats the
        // label row above the data stands inside it (a logger that restarted).
        if ((*q.labelLike)[i] && reading > 0 && !repeatsLabelRowAbove(head, *q.labelLike, times, i, q.firstLine))
            break;
        if (++failingRun > 3)
            break;
    }
    return start;
}

Evaluation evaluate(const Candidate& candidate, std::size_t index, const TimestampQuery& q)
{
    Evaluation e;
    e.candidate = index;
    TimePatternParse parse = TimePattern::parse(candidate.patternText);
    if (!parse.pattern) {
        e.rejection = parse.error;
        return e;
    }
    e.pattern = std::move(parse.pattern);
    const FieldTable& head = *q.head;
    const FieldTable& tail = *q.tail;
    std::vector<bool> implausible(head.lineCount(), false);
    bool tailImplausible = false;
    e.headTimes.assign(head.lineCount(), std::nullopt);
    for (std::size_t i = q.firstLine; i < head.lineCount(); ++i) {
        bool plausible = true;
        e.headTimes[i] = readLine(*e.pattern, head, i, candidate.columns, plausible);
        e.rawReads += e.headTimes[i].has_value();
        implausible[i] = !plausible;
    }
    e.tailTimes.assign(tail.lineCount(), std::nullopt);
    for (std::size_t i = 0; i < tail.lineCount(); ++i) {
        bool plausible = true;
        e.tailTimes[i] = readLine(*e.pattern, tail, i, candidate.columns, plausible);
        e.rawReads += e.tailTimes[i].has_value();
        tailImplausible = tailImplausible || !plausible;
    }
    e.dataLine = dataStart(e.headTimes, q);
    if (e.dataLine == npos) {
        e.rejection = "reads no run of data lines";
        return e;
    }
    std::vector<std::int64_t> times;
    for (std::size_t i = e.dataLine; i < head.lineCount(); ++i)
        if (e.headTimes[i])
            times.push_back(*e.headTimes[i]);
    const std::size_t headReads = times.size();
    for (const auto& t : e.tailTimes)
        if (t)
            times.push_back(*t);
    e.reads = times.size();
    const std::array<std::size_t, 2> blocks{0, headReads};
    e.steps = summarizeSteps(times, blocks);
    // Any line of the data, not only the first line read, must give a plausible year.
    const auto implausibleAt =
        std::find(implausible.begin() + static_cast<std::ptrdiff_t>(e.dataLine), implausible.end(), true);
    const std::size_t firstImplausible =
        implausibleAt == implausible.end() ? npos : static_cast<std::size_t>(implausibleAt - implausible.begin());
    if (firstImplausible != npos || tailImplausible) {
        const std::string where = firstImplausible != npos ? " (line " + std::to_string(firstImplausible + 1) + ": " +
                                                                 quoted((*q.headLines)[firstImplausible]) + ")"
                                                           : " (near the end of the file)";
        e.rejection = "gives years outside " + std::to_string(earliestYear) + "-" + std::to_string(latestYear) + where;
        return e;
    }
    e.jumps = jumpsBackAndForth(e.steps);
    if (e.jumps)
        e.rejection = "gives times that jump back and forth (" + std::to_string(e.steps.reversals) + " of " +
                      std::to_string(e.steps.steps) + " steps go against the others)";
    return e;
}

// The values of a few lines that are surely data: the last lines of the head
// and the first of the tail that have the usual number of fields (a row of
// labels written again inside the data aside).
std::vector<std::pair<const FieldTable*, std::size_t>> sampleLines(const TimestampQuery& q)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = q.firstLine; i < q.head->lineCount(); ++i)
        if (q.head->fieldCount(i) == q.fieldCount && !(*q.labelLike)[i])
            rows.push_back(i);
    std::vector<std::pair<const FieldTable*, std::size_t>> sample;
    auto take = [&](std::size_t position) {
        if (position < rows.size()) {
            const std::pair<const FieldTable*, std::size_t> row{q.head, rows[position]};
            if (std::find(sample.begin(), sample.end(), row) == sample.end())
                sample.push_back(row);
        }
    };
    if (!rows.empty()) {
        const std::size_t last = rows.size() - 1;
        take(last);
        take(last > 0 ? last - 1 : last);
        take(last > 1 ? last - 2 : last);
        take(rows.size() * 3 / 4);
        take(rows.size() / 2);
    }
    std::size_t fromTail = 0;
    for (std::size_t i = 0; i < q.tail->lineCount() && fromTail < 2; ++i) {
        if (q.tail->fieldCount(i) == q.fieldCount) {
            sample.emplace_back(q.tail, i);
            ++fromTail;
        }
    }
    return sample;
}

// Accepts spaces around the digits but no sign, and at most `most` digits; that also keeps long
// counters out.
bool isUnsignedInteger(std::string_view field, std::size_t most) noexcept
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.empty() || field.size() > most)
        return false;
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A timestamp spread over integer columns. `fields` must equal the number of parts in `pattern`,
// as generate takes that many columns.
struct IntegerForm {
    std::string_view pattern;
    std::size_t fields;
    ShapeKind kind;
};

// Longer forms stand first, and on a full tie findTimestamp keeps the candidate that came earlier.
constexpr std::array<IntegerForm, 5> integerForms{{
    {"YYYY|M|D|h|m|s", 6, ShapeKind::dateTime},
    {"YYYY|M|D|h|m", 5, ShapeKind::dateTime},
    {"YYYY|M|D|h", 4, ShapeKind::dateTime},
    {"YYYY|JJJ|HHMM", 3, ShapeKind::dateTime},
    {"YYYY|M|D", 3, ShapeKind::date},
}};

void addCandidate(std::vector<Candidate>& candidates, Candidate candidate)
{
    // Once the list is full, further candidates are dropped without notice, so generate has to add
    // the likelier ones first.
    if (candidates.size() >= maxCandidates)
        return;
    for (const Candidate& known : candidates)
        if (known.columns == candidate.columns && known.patternText == candidate.patternText)
            return;
    candidates.push_back(std::move(candidate));
}

// Builds candidates in order of likelihood: date and time in one field, then in two, then spread
// over integer columns, and last a date alone. The order matters twice: the list has a limit, and
// the earlier of two equal candidates wins.
std::vector<Candidate> generate(const TimestampQuery& q)
{
    std::vector<Candidate> candidates;
    const auto sample = sampleLines(q);
    std::size_t width = q.fieldCount;
    for (const auto& [table, line] : sample)
        width = std::max(width, table->fieldCount(line));
    std::vector<std::vector<FieldShape>> shapes(width);
    // A column begins as fitting and is struck off by the first line that disagrees. Without
    // sample lines it begins as unfit, or integer forms would be offered with nothing to support
    // them.
    std::vector<bool> yearLike(width, !sample.empty());
    std::vector<bool> smallInteger(width, !sample.empty());
    for (std::size_t c = 0; c < width; ++c) {
        for (const auto& [table, line] : sample) {
            const std::string_view value = table->field(line, c);
            // A column collects the different shapes of all sample lines. Whether 05/06 is day
            // first or month first is left open here; evaluate tries the patterns on the lines.
            for (FieldShape& shape : fieldShapes(value, q.order.order))
                if (std::find(shapes[c].begin(), shapes[c].end(), shape) == shapes[c].end())
                    shapes[c].push_back(std::move(shape));
            // The first test limits the digits to four and the second asks for four characters
            // from the first non-space on, so 2024 passes and 24 does not.
            yearLike[c] =
                yearLike[c] && isUnsignedInteger(value, 4) && value.find_first_not_of(' ') + 4 <= value.size();
            smallInteger[c] = smallInteger[c] && isUnsignedInteger(value, 4);
        }
    }
    // Without a hint any columns will do; with one they must be the same columns in the same
    // order.
    auto hinted = [&](const std::vector<int>& columns) {
        return q.hintColumns == nullptr || *q.hintColumns == columns;
    };
    auto column = [](std::size_t c) { return static_cast<int>(c); };

    for (std::size_t c = 0; c < width; ++c)
        for (const FieldShape& shape : shapes[c])
            if (shape.kind == ShapeKind::dateTime && hinted({column(c)}))
                addCandidate(candidates, {{column(c)}, shape.pattern, ShapeKind::dateTime});
    // Date and time in two fields, in either order: neighbours, or any two the hint names.
    auto pairUp = [&](std::size_t a, std::size_t b) {
        // A compact date is accepted in front of a time but not behind it. The pattern's parts
        // follow the order of the two columns.
        for (const FieldShape& first : shapes[a])
            for (const FieldShape& second : shapes[b])
                if (((first.kind == ShapeKind::date || first.kind == ShapeKind::compactDate) &&
                     second.kind == ShapeKind::time) ||
                    (first.kind == ShapeKind::time && second.kind == ShapeKind::date))
                    addCandidate(candidates,
                                 {{column(a), column(b)}, first.pattern + "|" + second.pattern, ShapeKind::dateTime});
    };
    if (q.hintColumns != nullptr && q.hintColumns->size() == 2) {
        // A negative column turns into a huge number in this cast and fails the width test below.
        const auto a = static_cast<std::size_t>((*q.hintColumns)[0]);
        const auto b = static_cast<std::size_t>((*q.hintColumns)[1]);
        if (a < width && b < width)
            pairUp(a, b);
    } else if (q.hintColumns == nullptr) {
        // Written as c + 1 < width because width - 1 would wrap for a width of 0.
        for (std::size_t c = 0; c + 1 < width; ++c)
            pairUp(c, c + 1);
    }
    for (std::size_t c = 0; c < width; ++c) {
        if (!yearLike[c])
            continue;
        for (const IntegerForm& form : integerForms) {
            // With 7 columns and the year in the third, six fields do not fit, but the form of
            // five does and takes the third to the seventh.
            if (c + form.fields > width)
                continue;
            std::vector<int> columns;
            bool integers = true;
            for (std::size_t k = 0; k < form.fields; ++k) {
                columns.push_back(column(c + k));
                // The year column was tested above; the others need at most four digits, which
                // leaves room for HHMM.
                integers = integers && smallInteger[c + k];
            }
            if (integers && hinted(columns))
                addCandidate(candidates, {columns, std::string(form.pattern), form.kind});
        }
    }
    // Dates alone come last, as findTimestamp turns to them when no date with a time is
    // acceptable.
    for (std::size_t c = 0; c < width; ++c)
        for (const FieldShape& shape : shapes[c])
            if (shape.kind == ShapeKind::date && hinted({column(c)}))
                addCandidate(candidates, {{column(c)}, shape.pattern, ShapeKind::date});
    return candidates;
}

// Candidates for a pattern the user named: the columns named, or every
// place in the line where the pattern's fields stand side by side.
std::vector<Candidate> hintedPatternCandidates(const TimestampQuery& q)
{
    std::vector<Candidate> candidates;
    const std::string text = q.hintPattern->text();
    if (q.hintColumns != nullptr) {
        // Marked as dateTime whatever the pattern holds, so a named pattern takes part in the
        // first round of the choice and is never compared with a date alone.
        candidates.push_back({*q.hintColumns, text, ShapeKind::dateTime});
        return candidates;
    }
    const std::size_t fields = q.hintPattern->fieldCount();
    // A pattern of 2 parts on lines of 5 fields gives 4 places. One with more parts than the line
    // has fields gives none, and the search then ends without a candidate.
    for (std::size_t c = 0; c + fields <= q.fieldCount; ++c) {
        std::vector<int> columns;
        for (std::size_t k = 0; k < fields; ++k)
            columns.push_back(static_cast<int>(c + k));
        candidates.push_back({columns, text, ShapeKind::dateTime});
    }
    return candidates;
}

// Whether the steps of a reading's times, from its data line on, all lie
// within a factor of two of their median: a rhythm of its own.
bool keepsOneRhythm(const Evaluation& e)
{
    std::vector<std::int64_t> steps;
    std::optional<std::int64_t> last;
    auto step = [&](const std::optional<std::int64_t>& t) {
        if (!t)
            return;
        if (last && *t != *last)
            steps.push_back(*t > *last ? *t - *last : *last - *t);
        last = t;
    };
    for (std::size_t i = e.dataLine; i < e.headTimes.size(); ++i)
        step(e.headTimes[i]);
    last.reset();
    for (const std::optional<std::int64_t>& t : e.tailTimes)
        step(t);
    if (steps.empty())
        return true;
    std::sort(steps.begin(), steps.end());
    const std::int64_t median = steps[steps.size() / 2];
    return steps.front() * 2 >= median && steps.back() <= median * 2;
}

// Whether a reading's hours all lie from 1 to 12 and each of its steps
// back, of which there is one at least, goes from an hour of 12 to an hour of 1.
bool wrapsAtNoon(const Evaluation& e)
{
    auto hourOf = [](std::int64_t t) { return ((t % 86400) + 86400) % 86400 / 3600; };
    bool wraps = false;
    for (const auto* times : {&e.headTimes, &e.tailTimes}) {
        std::optional<std::int64_t> last;
        for (const std::optional<std::int64_t>& t : *times) {
            if (!t)
                continue;
            if (hourOf(*t) < 1 || hourOf(*t) > 12)
                return false;
            if (last && *t < *last) {
                if (hourOf(*last) != 12 || hourOf(*t) != 1)
                    return false;
                wraps = true;
            }
            last = t;
        }
    }
    return wraps;
}

bool sameTimes(const Evaluation& a, const Evaluation& b)
{
    // Unread lines have to agree too. Two patterns that pass give the same result on the whole
    // sample, so there is no choice to report between them.
    return a.headTimes == b.headTimes && a.tailTimes == b.tailTimes;
}

// Pattern text with D and M swapped, to tell a day/month question from others.
std::string swapDayMonth(std::string text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The month name token is stepped over whole, or its M would be turned into a D.
        if (text.compare(i, 3, "Mon") == 0) {
            i += 2;
            continue;
        }
        // D.M.YYYY becomes M.D.YYYY. The M of AM or PM stays, and lower-case m is not touched.
        if (text[i] == 'D')
            text[i] = 'M';
        else if (text[i] == 'M' && !(i > 0 && (text[i - 1] == 'A' || text[i - 1] == 'P')))
            text[i] = 'D';
    }
    return text;
}

// A line that `a` reads (from line `from` of the head on, and in the tail)
// and `b` does not, as its message text; empty for none.
std::string exclusiveLine(const Evaluation& a, const Evaluation& b, std::size_t from, const TimestampQuery& q)
{
    // Indexes `b` by the lines of `a`, so both patterns must have parsed; the callers see to that
    // before they ask.
    for (std::size_t i = from; i < a.headTimes.size(); ++i)
        if (a.headTimes[i] && !b.headTimes[i])
            return "line " + std::to_string(i + 1) + ": " + quoted((*q.headLines)[i]);
    // Tail lines are numbered from the start of the tail, not of the file, so the message gives no
    // line number.
    for (std::size_t i = 0; i < a.tailTimes.size(); ++i)
        if (a.tailTimes[i] && !b.tailTimes[i])
            return "near the end: " + quoted((*q.tailLines)[i]);
    return {};
}

// Whether `pattern` reads every line that `best` reads.
bool readsAllOf(const TimePattern& pattern, const Evaluation& best, const Candidate& candidate, const TimestampQuery& q)
{
    // readLine needs somewhere to put this; the years play no part here.
    bool plausible = true;
    // Lines that `best` itself does not read are no obstacle. What is compared is whether a line
    // reads, not the time it gives.
    for (std::size_t line = best.dataLine; line < best.headTimes.size(); ++line)
        if (best.headTimes[line] && !readLine(pattern, *q.head, line, candidate.columns, plausible))
            return false;
    for (std::size_t line = 0; line < best.tailTimes.size(); ++line)
        if (best.tailTimes[line] && !readLine(pattern, *q.tail, line, candidate.columns, plausible))
            return false;
    return true;
}

// The widest tokens (MM for M, hh for h ...) that still read every line the
// pattern reads: all of them at once where the file pads every number, else
// one by one.
void widenTokens(Evaluation& best, const Candidate& candidate, const TimestampQuery& q)
{
    const std::string text = best.pattern->text();
    std::string widest;
    // Doubles each letter that may be doubled, so M|h turns into MM|hh, and leaves the rest of the
    // text alone.
    for (std::size_t i = 0; i < text.size(); ++i) {
        widest += text[i];
        if (isWidenableToken(text, i))
            widest += text[i];
    }
    if (widest == text)
        return;
    // One trial is enough for a file that pads throughout. It fails when the wider text does not
    // parse or when a line the narrow pattern reads has an unpadded number.
    if (const TimePatternParse parse = TimePattern::parse(widest);
        parse.pattern && readsAllOf(*parse.pattern, best, candidate, q)) {
        best.pattern = parse.pattern;
        return;
    }
    // Tokens are tried from left to right on top of those already widened, so a file with padded
    // minutes and unpadded hours gets a pattern to match.
    std::string current = text;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!isWidenableToken(current, i))
            continue;
        std::string wider = current;
        wider.insert(i, 1, current[i]);
        const TimePatternParse parse = TimePattern::parse(wider);
        if (parse.pattern && readsAllOf(*parse.pattern, best, candidate, q)) {
            current = std::move(wider);
            best.pattern = parse.pattern;
            // Steps over the letter just added, which would otherwise be tried again.
            ++i;
        }
    }
}

// Lines that repeat the time before them are merged into one row: where
// many do and the timestamp drops no fraction of a second, it lacks a part of
// the time, or the lines are told apart by something else (a tag column).
std::optional<LogLine> repeatedTimesLine(const TimePattern& pattern, const std::vector<int>& columns,
                                         const StepSummary& steps)
{
    const std::string& text = pattern.text();
    const bool dropsFraction = text.find(".f") != std::string::npos || text.find(",f") != std::string::npos ||
                               pattern.readsEpoch() || pattern.readsElapsed();
    if (dropsFraction || steps.zero < 2 || steps.zero * 4 <= steps.steps)
        return std::nullopt;
    return LogLine{Severity::warning, std::to_string(steps.zero) + " of the " + std::to_string(steps.steps + 1) +
                                          " sample lines repeat the time of the line before, as " + text + " in " +
                                          columnList(columns) +
                                          " reads it; the readings of one time are averaged into one row"};
}

std::string noTimestampReason(const TimestampQuery& q)
{
    // The size is part of the message, not taken from the query, so it has to agree with the
    // amount of the file the caller samples.
    return std::string("no column reads as a timestamp in ") + (q.wholeFile ? "the file" : "the first 64 KiB");
}

}  // namespace

TimestampSearch findTimestamp(const TimestampQuery& q)
{
    TimestampSearch search;
    search.option = "name it with " + optionRef("time-columns") + " and " + optionRef("time-pattern");
    const std::vector<Candidate> candidates = q.hintPattern != nullptr ? hintedPatternCandidates(q) : generate(q);
    if (candidates.empty()) {
        search.reason = noTimestampReason(q);
        return search;
    }
    std::vector<Evaluation> evaluations;
    evaluations.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        evaluations.push_back(evaluate(candidates[i], i, q));

    // A pattern the user named is taken as long as it reads lines at all.
    const bool obeyHint = q.hintPattern != nullptr;
    const bool anyOrder = q.lineOrder == LineOrder::any;
    auto acceptable = [&](const Evaluation& e) {
        return e.dataLine != npos && (e.rejection.empty() || obeyHint || (anyOrder && e.jumps));
    };
    // A date alone only where no date and time reads.
    const Evaluation* best = nullptr;
    for (ShapeKind kind : {ShapeKind::dateTime, ShapeKind::date}) {
        for (const Evaluation& e : evaluations) {
            if (candidates[e.candidate].kind != kind || !acceptable(e))
                continue;
            if (best == nullptr || e.reads > best->reads ||
                (e.reads == best->reads && !anyOrder && compareSteadiness(e.steps, best->steps) < 0))
                best = &e;
        }
        if (best != nullptr)
            break;
    }
    if (best == nullptr) {
        // Say why the pattern that came closest was not taken.
        const Evaluation* closest = nullptr;
        for (const Evaluation& e : evaluations)
            if (e.dataLine != npos && (closest == nullptr || e.reads > closest->reads))
                closest = &e;
        if (closest == nullptr && obeyHint) {
            // Say where the named pattern fails: the first line it does not read.
            const Evaluation& e = evaluations.front();
            std::string where;
            for (std::size_t i = q.firstLine; i < q.head->lineCount() && where.empty(); ++i)
                if (!e.headTimes.empty() && !e.headTimes[i] && q.head->fieldCount(i) > 0 && !(*q.labelLike)[i])
                    where = " (line " + std::to_string(i + 1) + ": " + quoted((*q.headLines)[i]) + ")";
            const std::string columns =
                q.hintColumns != nullptr ? columnList(candidates.front().columns) : std::string("any column");
            search.reason = "the time pattern " + q.hintPattern->text() + " does not read " + columns +
                            " on most lines" + (q.hintColumns != nullptr ? where : std::string());
            search.option = "check " + optionRef("time-pattern") + " and " + optionRef("time-columns");
            return search;
        }
        if (closest == nullptr) {
            search.reason = noTimestampReason(q);
            return search;
        }
        const Candidate& c = candidates[closest->candidate];
        search.reason = columnList(c.columns) + " read as " + c.patternText + " " + closest->rejection;
        search.option = "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern");
        return search;
    }

    const Candidate& chosen = candidates[best->candidate];
    // Dates that read on lines where the time beside them does not: a time column that reads on one line
    // in five or fewer is not to be dropped, nor lines whose times do not read to be passed over, in silence.
    for (const Evaluation& e : evaluations) {
        const Candidate& c = candidates[e.candidate];
        if (&e == best || c.kind == chosen.kind || !e.pattern)
            continue;
        const Evaluation& dates = chosen.kind == ShapeKind::date ? *best : e;
        const Evaluation& times = chosen.kind == ShapeKind::date ? e : *best;
        if (dates.dataLine == npos)
            continue;
        const Candidate& dateCandidate = candidates[dates.candidate];
        const Candidate& timeCandidate = candidates[times.candidate];
        if (std::find(timeCandidate.columns.begin(), timeCandidate.columns.end(), dateCandidate.columns.front()) ==
            timeCandidate.columns.end())
            continue;
        std::size_t missed = 0;
        std::size_t both = 0;
        for (std::size_t i = dates.dataLine; i < dates.headTimes.size(); ++i) {
            missed += dates.headTimes[i] && !times.headTimes[i];
            both += dates.headTimes[i] && times.headTimes[i];
        }
        for (std::size_t i = 0; i < dates.tailTimes.size(); ++i) {
            missed += dates.tailTimes[i] && !times.tailTimes[i];
            both += dates.tailTimes[i] && times.tailTimes[i];
        }
        const bool timesDropped = chosen.kind == ShapeKind::date && both * 2 >= missed + both;
        const bool linesDropped = chosen.kind == ShapeKind::dateTime && missed * 5 > missed + both;
        if (!timesDropped && !linesDropped)
            continue;
        if (timesDropped && !times.rejection.empty()) {
            // The time reads beside the dates, but was not taken: say why.
            search.reason =
                columnList(timeCandidate.columns) + " read as " + timeCandidate.patternText + " " + times.rejection;
        } else {
            const std::string example = exclusiveLine(dates, times, dates.dataLine, q);
            search.reason = columnList(timeCandidate.columns) + " read as " + timeCandidate.patternText + " on only " +
                            std::to_string(both) + " of " + std::to_string(missed + both) + " lines" +
                            (example.empty() ? std::string() : " (not " + example + ")");
        }
        search.option = "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern");
        return search;
    }
    TimestampFinding finding;
    for (const Evaluation& e : evaluations) {
        if (&e == best || !e.pattern || candidates[e.candidate].columns != chosen.columns)
            continue;
        // Lines that read only one way and lines that read only the other: no single pattern fits.
        const std::string onlyBest = exclusiveLine(*best, e, q.firstLine, q);
        const std::string onlyOther = exclusiveLine(e, *best, q.firstLine, q);
        if (!onlyBest.empty() && !onlyOther.empty()) {
            search.reason = columnList(chosen.columns) + " read as " + chosen.patternText + " on some lines (" +
                            onlyBest + ") and only as " + candidates[e.candidate].patternText + " on others (" +
                            onlyOther + ")";
            search.option = "name the pattern with " + optionRef("time-pattern");
            return search;
        }
    }
    // Dates that read as well with day and month the other way round: no
    // date of the sample decides the order, so the order taken is a guess,
    // unless the user named it.
    const Evaluation* swapped = nullptr;
    for (const Evaluation& e : evaluations)
        if (&e != best && acceptable(e) && candidates[e.candidate].columns == chosen.columns &&
            swapDayMonth(candidates[e.candidate].patternText) == chosen.patternText && e.reads == best->reads &&
            !sameTimes(e, *best))
            swapped = &e;
    // Where steadiness decides, the other order is still a reading of the
    // file when its own steps keep one rhythm (monthly figures read the other
    // way are daily): only a step far off the rest (a month at midnight in
    // hourly lines) rules it out.
    if (swapped != nullptr && compareSteadiness(swapped->steps, best->steps) != 0 && !keepsOneRhythm(*swapped))
        swapped = nullptr;
    if (swapped != nullptr && !obeyHint && !q.orderNamedByUser) {
        const std::string& taken = chosen.patternText;
        const bool dayFirst = taken.find('D') < taken.find('M');
        std::string text =
            std::string("day/month order undecided; read as ") + (dayFirst ? "day first" : "month first");
        if (compareSteadiness(swapped->steps, best->steps) != 0)
            text += ", whose times step more evenly";
        else if (taken.find("D.M") != std::string::npos)
            text += ", as dates written with points are";
        else if (q.order.named)
            text += ", the order of the selected date format";
        else
            text += " (the selected date format names no order)";
        finding.orderGuess = LogLine{Severity::warning, text};
        finding.notes.push_back({Severity::warning, text + "; settle it with " + optionRef("date-format")});
    }
    for (const Evaluation& e : evaluations) {
        // A close call: another reading of the file that reads at least 95 % as many lines as steadily.
        const bool close = e.reads <= best->reads && e.reads * 20 >= best->reads * 19;
        if (&e == best || &e == swapped || !acceptable(e) || candidates[e.candidate].kind != chosen.kind || !close ||
            (e.reads == best->reads && compareSteadiness(e.steps, best->steps) != 0) || sameTimes(e, *best))
            continue;
        const std::string& other = candidates[e.candidate].patternText;
        if (e.reads < best->reads) {
            // Only a few lines tell the two readings apart: a warning names the other one.
            const std::string few = std::to_string(best->reads - e.reads) + " of " + std::to_string(best->reads);
            LogLine closeCall{Severity::warning, "only " + few + " lines tell " + chosen.patternText + " in " +
                                                     columnList(chosen.columns) + " from " + other + " in " +
                                                     columnList(candidates[e.candidate].columns) + "; read as " +
                                                     chosen.patternText};
            finding.closeCall = closeCall;
            finding.closeCallInOtherColumns = candidates[e.candidate].columns != chosen.columns;
            closeCall.text +=
                "; name the other with " + optionRef("time-columns") + " and " + optionRef("time-pattern");
            finding.notes.push_back(std::move(closeCall));
        } else if (candidates[e.candidate].columns == chosen.columns && swapDayMonth(other) == chosen.patternText) {
            continue;  // the order the user named
        } else {
            LogLine closeCall{Severity::warning, "the timestamp reads alike as " + chosen.patternText + " in " +
                                                     columnList(chosen.columns) + " and as " + other + " in " +
                                                     columnList(candidates[e.candidate].columns) + "; read as " +
                                                     chosen.patternText + " in " + columnList(chosen.columns)};
            finding.closeCall = closeCall;
            finding.closeCallInOtherColumns = candidates[e.candidate].columns != chosen.columns;
            closeCall.text += finding.closeCallInOtherColumns ? "; name the other with " + optionRef("time-columns") +
                                                                    " and " + optionRef("time-pattern")
                                                              : "; name the other with " + optionRef("time-pattern");
            finding.notes.push_back(std::move(closeCall));
        }
        break;
    }

    Evaluation taken = *best;
    widenTokens(taken, chosen, q);
    if (obeyHint && !taken.rejection.empty())
        finding.notes.push_back({Severity::warning, "the time pattern " + taken.pattern->text() + " " +
                                                        taken.rejection + "; read as named"});
    if (taken.steps.newestFirst)
        finding.notes.push_back({Severity::note, "times run newest first"});
    // A 12-hour clock written without its marker: the hours never leave 1 to
    // 12, and every step back goes from 12 to 1, where the afternoon begins.
    if (taken.pattern->readsTime() && !taken.pattern->readsZone() && !taken.pattern->readsElapsed() &&
        taken.pattern->text().find("AM") == std::string::npos && taken.steps.reversals > 0 &&
        !taken.steps.newestFirst && wrapsAtNoon(taken)) {
        finding.twelveHourClock =
            LogLine{Severity::warning, "the hours never leave 1 to 12 and step back from 12 to 1: the clock may be a "
                                       "12-hour one without AM or PM, read as the morning; name it with " +
                                           optionRef("time-pattern")};
        finding.notes.push_back(*finding.twelveHourClock);
    }
    finding.repeatedTimes = repeatedTimesLine(*taken.pattern, chosen.columns, taken.steps);
    if (finding.repeatedTimes)
        finding.notes.push_back(*finding.repeatedTimes);
    std::size_t above = 0;
    for (std::size_t i = q.firstLine; i < taken.dataLine; ++i)
        above += taken.headTimes[i].has_value();
    if (above > 0)
        finding.notes.push_back({Severity::warning, std::to_string(above) + " line" + (above == 1 ? "" : "s") +
                                                        " above line " + std::to_string(taken.dataLine + 1) +
                                                        " read as timestamps too; they are read past"});
    std::size_t tailLines = 0;
    std::size_t tailReads = 0;
    for (std::size_t i = 0; i < q.tail->lineCount(); ++i) {
        if (q.tail->fieldCount(i) == 0)
            continue;
        ++tailLines;
        tailReads += taken.tailTimes[i].has_value();
    }
    if (tailLines > 0 && tailReads * 5 < tailLines * 4)
        finding.notes.push_back({Severity::warning, std::to_string(tailLines - tailReads) + " of the last " +
                                                        std::to_string(tailLines) +
                                                        " lines of the file do not read as " + taken.pattern->text()});

    finding.columns = chosen.columns;
    finding.pattern = *taken.pattern;
    finding.dataLine = taken.dataLine;
    finding.headTimes = std::move(taken.headTimes);
    finding.tailTimes = std::move(taken.tailTimes);
    finding.steps = taken.steps;
    search.finding = std::move(finding);
    search.reason.clear();
    search.option.clear();
    return search;
}

void rereadTimes(TimestampFinding& finding, const FieldTable& head, const FieldTable& tail)
{
    bool plausible = true;
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < finding.headTimes.size() && i < head.lineCount(); ++i)
        if (finding.headTimes[i]) {
            finding.headTimes[i] = readLine(finding.pattern, head, i, finding.columns, plausible);
            if (finding.headTimes[i] && i >= finding.dataLine)
                times.push_back(*finding.headTimes[i]);
        }
    const std::size_t headReads = times.size();
    for (std::size_t i = 0; i < finding.tailTimes.size() && i < tail.lineCount(); ++i)
        if (finding.tailTimes[i]) {
            finding.tailTimes[i] = readLine(finding.pattern, tail, i, finding.columns, plausible);
            if (finding.tailTimes[i])
                times.push_back(*finding.tailTimes[i]);
        }
    const std::array<std::size_t, 2> blocks{0, headReads};
    finding.steps = summarizeSteps(times, blocks);
    // A 12-hour clock's marker read now settles the hours.
    if (finding.twelveHourClock && finding.pattern.text().find("AM") != std::string::npos) {
        std::erase(finding.notes, *finding.twelveHourClock);
        finding.twelveHourClock.reset();
    }
    if (finding.repeatedTimes) {
        std::erase(finding.notes, *finding.repeatedTimes);
        finding.repeatedTimes = repeatedTimesLine(finding.pattern, finding.columns, finding.steps);
        if (finding.repeatedTimes)
            finding.notes.push_back(*finding.repeatedTimes);
    }
}

}  // namespace korvane
