#include "cli/option_parser.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "cli/option_names.h"
#include "cli/option_values.h"
#include "core/duration_text.h"
#include "core/limits.h"
#include "core/value_format.h"
#include "datetime/clock_correction.h"
#include "datetime/time_pattern.h"
#include "datetime/time_start.h"
#include "input/read_plan.h"
#include "session/session.h"

namespace korvane {
namespace {

#ifndef KORVANE_VERSION
// A version defined by the build takes precedence over this fallback.
#define KORVANE_VERSION "unknown"
#endif

constexpr const char* programName = "korvane-cli";

// The option texts as given, before they are turned into values.
struct OptionTexts {
    std::string interval, reduce, dateFormat, outputDateFormat, bracket, convert, mask, delimiter, split, writeDateFrom,
        decimals, missing, threads;
    std::vector<std::string> fills;
    // The layout options, each GLOB=VALUE or VALUE, applied in command-line order.
    std::vector<std::string> layouts, skipLines, inputDelimiters, decimalCommas, digitGroups, encodings, timeColumns,
        timePatterns, timeStarts, clocks;
    std::string maxGap;
    bool noTimeDelimiter = false;
    // Two separate flags that applyTexts() folds into one ProgressMode.
    bool progress = false;
    bool noProgress = false;
};

// Works for any table whose entries have an item member. The opening quote is added together with
// the separator, so items a and b give "a", "b" with no leading comma.
template <typename Table>
std::string joinItems(const Table& table)
{
    std::string text;
    for (const auto& entry : table)
        text += (text.empty() ? "\"" : ", \"") + std::string(entry.item) + "\"";
    return text;
}

// A usage error naming the option, its value and what it accepts.
[[noreturn]] void refuse(const std::string& option, const std::string& value, std::string_view expected)
{
    // CLI11 puts the option's name before the message, so a bad interval reads "--interval:
    // unknown value '7x'; expected ...".
    throw CLI::ValidationError(option, "unknown value '" + value + "'; expected " + std::string(expected));
}

// How each file's lines are read: detected unless these say otherwise.
void declareLayoutOptions(CLI::App& app, CliJob& job, OptionTexts& t)
{
    app.add_flag("--detect", job.detect, "Print each FILE's layout as key = value text on stdout and read no data");
    const auto perFile = [&app](const char* name, std::vector<std::string>& texts, const char* help,
                                const char* typeName) {
        app.add_option(name, texts, help)->allow_extra_args(false)->type_name(typeName);
    };
    perFile("--layout", t.layouts, "Read the files with this layout (as --detect prints it), not a detected one",
            "[GLOB=]FILE");
    perFile("--skip-lines", t.skipLines, "Lines read past before the labels (or the data)", "[GLOB=]N");
    perFile("--input-delimiter", t.inputDelimiters, "Delimiter of the files: one character, tab or space", "[GLOB=]C");
    app.add_flag("--decimal-comma", t.decimalCommas,
                 "Values are written with a decimal comma (--decimal-comma=GLOB: only in the matching files)");
    perFile("--digit-group", t.digitGroups,
            "The mark between groups of three digits (1,234.5 or 1.234,5): , . space ' or none; a comma or point "
            "makes the other the decimal mark",
            "[GLOB=]MARK");
    perFile("--encoding", t.encodings, "Encoding of the files", "[GLOB=]utf-8|latin1|utf-16");
    perFile("--time-columns", t.timeColumns,
            "The timestamp's columns, counted from 1, in the order the pattern reads them", "[GLOB=]LIST");
    perFile("--time-pattern", t.timePatterns, "How the timestamp is read, e.g. \"DD.MM.YYYY|hh:mm:ss\" (tokens below)",
            "[GLOB=]PATTERN");
    perFile("--time-start", t.timeStarts,
            "The local time that relative times (seconds since a start) count from, when the file does not say",
            "[GLOB=]YYYY-MM-DD hh:mm:ss[.f]");
    perFile("--clock", t.clocks,
            "Correct the clock of the files: shift by +-hh:mm:ss, read as standard time all year, or as a zone's "
            "wall-clock time (UTC, Europe/Berlin)",
            "[GLOB=]+-hh:mm:ss|standard|ZONE");
    app.add_flag("--all-labels", job.allLabels,
                 "The table takes every channel of every FILE, in file order (default: the first file's)");
    app.add_flag("--label-prefix", job.labelPrefix,
                 "Name every channel <file name without extension>.<label>, so that equal names stay apart");
}

// CLI11 keeps references to the members of job and t and writes to them while parsing, so both
// must outlive the call to parse(). Options whose value needs interpreting are bound to a string
// in t, which lets applyTexts() word the refusal itself.
void declareOptions(CLI::App& app, CliJob& job, OptionTexts& t)
{
    app.set_version_flag("--version", std::string(programName) + " " + KORVANE_VERSION);
    app.add_option("--interval", t.interval, "Data interval (default 1m)")->type_name("none|10s|1m|2m|5m|10m|15m");
    app.add_option("--reduce", t.reduce, "Readings of one interval: averaged or the last one (default average)")
        ->type_name("average|sample");
    app.add_option("--date-format", t.dateFormat,
                   "Date format of input and output: index 0-12 or the item text, e.g. \"YYYYMMDD-hh:mm:ss\" "
                   "(default 1, \"MM/DD/YYYY\")")
        ->type_name("N|TEXT");
    app.add_option("--output-date-format", t.outputDateFormat,
                   "Date format of the output alone, whatever the input's (default: the --date-format, or the "
                   "format found in the files)")
        ->type_name("N|TEXT");
    declareLayoutOptions(app, job, t);
    app.add_option("--labels", job.labelTemplates, "Read a label template before the data (repeatable)")
        ->allow_extra_args(false)
        ->type_name("FILE");
    app.add_flag("--labels-only", job.labelsOnly,
                 "Build the label list from the FILEs, print it on stdout and read no data");
    app.add_option("--bracket", t.bracket, "Keep only readings within this daily evaluation window")
        ->type_name("HH:MM:SS-HH:MM:SS");
    app.add_option("--convert", t.convert, "Convert units: index 0-7 or the item text, e.g. \"F -> C\"")
        ->type_name("N|TEXT");
    app.add_option("--mask", t.mask, "Label mask of the conversion (default: the one the conversion proposes)")
        ->type_name("TEXT");
    // One value per occurrence, as for the layout options, so that a FILE after it is not taken as
    // another fill.
    app.add_option("--fill", t.fills, "Fill every column whose label contains LABEL (repeatable)")
        ->allow_extra_args(false)
        ->type_name("LABEL=VALUE");
    app.add_flag("--only-empty", job.onlyEmpty, "--fill writes only the empty entries");
    app.add_flag("--fill-blanks", job.fillBlanks, "Carry the last value forward into empty entries");
    app.add_option("--max-gap", t.maxGap, "--fill-blanks fills only gaps no longer than this, e.g. 10m, 2h, 1d")
        ->type_name("DURATION");
    app.add_flag("--gaps", job.gaps, "Log each column's gaps longer than twice the interval (the 20 longest)");
    app.add_flag("--preview", job.preview, "Show the first rows of the table in the log");
    app.add_option("-o,--output", job.output, "Write the table as CSV; - writes it to stdout")->type_name("PATH");
    app.add_option("--output-template", job.outputTemplate, "Write only, and in this order, the labels of FILE")
        ->type_name("FILE");
    app.add_option("--delimiter", t.delimiter, "CSV delimiter of the output: one character, or tab (default ,)")
        ->type_name("C");
    app.add_flag("--no-time-delimiter", t.noTimeDelimiter, "Write date and time as one field");
    app.add_option("--decimals", t.decimals, "Decimals of every value written (default 2)")->type_name("N");
    app.add_option("--missing", t.missing, "Text written for an absent value (default -999.00; '' writes nothing)")
        ->type_name("TEXT");
    app.add_option("--split", t.split, "Split the output every 1-7 days or every month (default none)")
        ->type_name("none|1..7|month");
    app.add_option("--write-date-from", t.writeDateFrom, "Date split files from this date on")->type_name("YYYY-MM-DD");
    app.add_option("--xml-output", job.xmlOutput, "Write the XML tree read from .xml FILEs")->type_name("PATH");
    app.add_option("--threads", t.threads, "Threads the files are read and the output written on (default: every core)")
        ->type_name("N");
    app.add_flag("-q,--quiet", job.quiet, "Print only warnings and errors on stderr");
    app.add_flag("--strict", job.strict,
                 "After any warning, read every FILE to its end but write nothing (an output keeps what it held) "
                 "and exit with status 1");
    app.add_flag("--progress", t.progress,
                 "Always show the progress bar on stderr (default: on a terminal, not with -q)");
    app.add_flag("--no-progress", t.noProgress, "Show no progress bar");
    // A run without a FILE is refused during parsing, but --help and --version are handled before
    // that requirement is checked.
    app.add_option("FILE", job.files, "Data files, read in order")->required();
}

// The value of one option, or a usage error naming it.
template <typename Convert>
auto convertOrRefuse(const char* option, const std::string& text, Convert convert, std::string_view expected)
{
    // The converter returns something that tests false when it rejects the text. refuse() does not
    // return, so the dereference below is reached only with a value.
    auto value = convert(text);
    if (!value)
        refuse(option, text, expected);
    return *value;
}

// The text of a layout file, or a usage error naming why it cannot be read.
std::string layoutFileText(const std::string& path)
{
    // 1048576 bytes; a file of exactly this size is still accepted. The size is checked before
    // reading, so that a data file named by mistake is not loaded whole.
    constexpr std::uintmax_t mostBytes = std::uintmax_t{1} << 20;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw CLI::ValidationError("--layout", "cannot read '" + path + "': " + error.message());
    if (size > mostBytes)
        throw CLI::ValidationError("--layout", "'" + path + "' is larger than a layout file may be (1 MiB)");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file can have a known size and still refuse to open, for instance for want of read
    // permission. Its text would then be empty, and this test tells it apart from a file that
    // really is empty.
    if (in.bad() || !in.is_open())
        throw CLI::ValidationError("--layout", "cannot read '" + path + "'");
    return text;
}

// One layout option's text as the override it stands for; a value the
// field cannot hold is a usage error naming the flag.
LayoutOverride layoutOverride(const std::string& option, const std::string& text)
{
    LayoutOverride o;
    if (option == "--decimal-comma") {
        // The bare flag gives "true"; --decimal-comma=GLOB a glob.
        o.glob = text == "true" ? std::string() : text;
        setLayoutField(o.choice, LayoutField::decimal, ",");
        return o;
    }
    auto [glob, value] = splitGlob(text);
    o.glob = std::move(glob);
    if (option == "--layout") {
        std::string error;
        std::optional<LayoutOverride> loaded = Session::layoutFileOverride(layoutFileText(value), error);
        if (!loaded)
            throw CLI::ValidationError(option, "'" + value + "' is not a layout: " + error);
        o.layout = std::move(loaded->layout);
        return o;
    }
    for (LayoutField field : layoutFields)
        if (flagOf(field) == option)
            if (const std::optional<LayoutFieldRefusal> refusal = setLayoutField(o.choice, field, value))
                refuse(option, value, refusal->message());
    return o;
}

// The layout options in the order they were given, so that a later one
// settles what an earlier one said.
std::vector<LayoutOverride> layoutOverrides(const CLI::App& app, const OptionTexts& t)
{
    struct Given {
        const char* option;
        const std::vector<std::string>& texts;
        std::size_t next = 0;
    };
    std::array<Given, 10> given{Given{"--clock", t.clocks},
                                Given{"--layout", t.layouts},
                                Given{"--skip-lines", t.skipLines},
                                Given{"--input-delimiter", t.inputDelimiters},
                                Given{"--decimal-comma", t.decimalCommas},
                                Given{"--digit-group", t.digitGroups},
                                Given{"--encoding", t.encodings},
                                Given{"--time-columns", t.timeColumns},
                                Given{"--time-pattern", t.timePatterns},
                                Given{"--time-start", t.timeStarts}};
    std::vector<LayoutOverride> overrides;
    for (const CLI::Option* option : app.parse_order()) {
        for (Given& g : given)
            if (option->check_lname(g.option + 2) && g.next < g.texts.size())
                overrides.push_back(layoutOverride(g.option, g.texts[g.next++]));
    }
    return overrides;
}

// Turns the option texts into the job's settings; throws CLI::ValidationError.
void applyTexts(const CLI::App& app, const OptionTexts& t, CliJob& job)
{
    ReadSettings& r = job.read;
    SaveSettings& s = job.save;
    // Settings are touched only for options that were given, so the others keep the defaults of
    // the settings structs.
    auto given = [&app](const char* option) { return app.count(option) > 0; };
    if (given("--interval"))
        r.interval = convertOrRefuse("--interval", t.interval, intervalFromText, intervalChoices());
    if (given("--reduce"))
        r.reduction = convertOrRefuse("--reduce", t.reduce, reductionFromText, reductionChoices());
    if (given("--date-format")) {
        const DateFormat format = convertOrRefuse("--date-format", t.dateFormat, dateFormatFromText,
                                                  "an index 0-12 or one of " + joinItems(dateFormats));
        r.dateFormat = format;
        s.dateFormat = format;
        job.dateFormatGiven = true;
    }
    // Must follow --date-format, which sets the output format too: the narrower option then wins
    // for the output while the input keeps the other. The time delimiter below depends on the
    // final output format, so it is settled after both.
    if (given("--output-date-format")) {
        s.dateFormat = convertOrRefuse("--output-date-format", t.outputDateFormat, dateFormatFromText,
                                       "an index 0-12 or one of " + joinItems(dateFormats));
        job.outputDateFormatGiven = true;
    }
    // Choosing a format that turns the time delimiter off in the window turns it off here too.
    s.timeDelimiter = !t.noTimeDelimiter && !info(s.dateFormat).turnsTimeDelimiterOff;
    if (given("--bracket")) {
        auto [start, end] =
            convertOrRefuse("--bracket", t.bracket, bracketFromText, "HH:MM:SS-HH:MM:SS, e.g. 07:00:00-18:00:00");
        r.bracketEnabled = true;
        r.bracketStart = start;
        r.bracketEnd = end;
    }
    if (given("--convert"))
        job.conversion = convertOrRefuse("--convert", t.convert, conversionFromText,
                                         "an index 0-7 or one of " + joinItems(conversions));
    if (given("--mask")) {
        // Every label contains the empty text, so an empty mask would select all columns.
        if (t.mask.empty())
            throw CLI::ValidationError("--mask", "the mask is empty; give the text the labels to convert contain");
        job.mask = t.mask;
    }
    if (given("--delimiter"))
        s.delimiter = convertOrRefuse("--delimiter", t.delimiter, delimiterFromText,
                                      "one character other than a digit, '.', '-', '\"' or a line end; or tab");
    if (given("--split"))
        s.split = convertOrRefuse("--split", t.split, splitFromText, splitChoices());
    if (given("--write-date-from")) {
        // The job keeps only the calendar date, while the save settings get a flag that a date was
        // chosen. JobRun turns the date into a time value just before the outputs are written.
        job.writeDateFrom =
            convertOrRefuse("--write-date-from", t.writeDateFrom, dateFromText, "a date YYYY-MM-DD from 1970 on");
        s.writeDateFrom = true;
    }
    if (given("--decimals"))
        s.decimals = convertOrRefuse("--decimals", t.decimals, decimalsFromText,
                                     "a number of decimals, 0 to " + std::to_string(maxDecimals));
    if (given("--missing"))
        s.missing = convertOrRefuse("--missing", t.missing, missingFromText, "text without a line end or '\"'");
    if (given("--threads")) {
        // One number serves both sides: reading and writing get the same thread count.
        const unsigned threads = convertOrRefuse("--threads", t.threads, threadsFromText,
                                                 "a number of threads, 1 to " + std::to_string(limits::maxThreads));
        r.threads = threads;
        s.threads = threads;
    }
    // This reads the files named by --layout, so an unreadable or malformed one ends as a usage
    // error before any data file is opened.
    job.overrides = layoutOverrides(app, t);
    if (given("--max-gap"))
        job.maxGap =
            convertOrRefuse("--max-gap", t.maxGap, parseDuration, "a duration such as 90s, 10m, 2h, 1d or 1h30m");
    for (const auto& text : t.fills)
        job.fills.push_back(convertOrRefuse("--fill", text, fillFromText, "LABEL=VALUE with a number, e.g. T1=0.5"));
    // With both flags set this would pick on, but checkCombinations() refuses that pair
    // afterwards.
    job.progress = t.progress ? ProgressMode::on : t.noProgress ? ProgressMode::off : ProgressMode::automatic;
}

// An option that only makes sense with another one.
void requireWith(const CLI::App& app, const char* option, const char* needed)
{
    // Asks whether the options were given, not what they hold, so a default value never satisfies
    // or triggers the rule.
    if (app.count(option) > 0 && app.count(needed) == 0)
        throw CLI::ValidationError(std::string(option) + " requires " + needed);
}

// Combinations that cannot be carried out as asked.
void checkCombinations(const CLI::App& app, const CliJob& job)
{
    requireWith(app, "--mask", "--convert");
    requireWith(app, "--only-empty", "--fill");
    requireWith(app, "--max-gap", "--fill-blanks");
    if (app.count("--progress") > 0 && app.count("--no-progress") > 0)
        throw CLI::ValidationError("--progress excludes --no-progress");
    if (job.output && *job.output == stdoutPath && job.save.split != SplitOutput::none)
        throw CLI::ValidationError("--output", "'-' writes to stdout and cannot be split; drop --split");
    if (job.output && *job.output == stdoutPath && job.labelsOnly)
        throw CLI::ValidationError("--output",
                                   "'-' cannot be used with --labels-only, which prints the labels on stdout");
    if (job.save.missing && !job.save.missing->empty() &&
        job.save.missing->find(job.save.delimiter) != std::string::npos)
        throw CLI::ValidationError("--missing",
                                   "'" + *job.save.missing + "' holds the output's delimiter and would split the line");
    if (const std::optional<std::string> problem = Session::delimiterProblem(job.save))
        throw CLI::ValidationError("--delimiter", *problem);
    if (job.detect && (job.labelsOnly || job.output || job.xmlOutput))
        throw CLI::ValidationError("--detect",
                                   "reads no data; it cannot be used with --labels-only, -o or --xml-output");
    if (job.output && job.output->empty())
        throw CLI::ValidationError("--output", "the path is empty");
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv)
{
    ParsedCommandLine result;
    OptionTexts texts;
    CLI::App app{
        "Reads data-logger CSV files, aligns every channel on one time axis and writes the table as CSV.\n"
        "Steps run in this order: --labels, --output-template, the FILEs, --convert, --fill, --fill-blanks, --gaps,\n"
        "--preview, then the outputs. Exit status: 0 all done, 1 a file or an output failed, 2 usage error.",
        programName};
    declareOptions(app, result.job, texts);
    // Wide enough that every option's name and value stand apart from their help
    // by at least two spaces, which manual page generators rely on.
    app.get_formatter()->column_width(38);
    app.footer("Layout options (--layout, --skip-lines, --input-delimiter, --digit-group, --encoding,\n"
               "--time-columns, --time-pattern) apply to every FILE, or, written GLOB=VALUE, to the FILEs whose name\n"
               "matches GLOB, e.g. --skip-lines 'roof-*.csv=3'; a later option settles what an earlier said.\n\n"
               "Time patterns (--time-pattern):\n" +
               withFlags(timePatternHelp()));
    try {
        app.parse(argc, argv);
        applyTexts(app, texts, result.job);
        checkCombinations(app, result.job);
    } catch (const CLI::CallForHelp& e) {
        result.exitNow = app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        result.exitNow = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s: error: %s\nRun '%s --help' for usage.\n", programName, e.what(), programName);
        result.exitNow = usageErrorStatus;
    }
    return result;
}

}  // namespace korvane
