#include "cli/option_parser.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <span>
#include <string>

#include "cli/option_values.h"

namespace korvane {
namespace {

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "unknown"
#endif

constexpr const char* programName = "korvane-cli";

// The option texts as given, before they are turned into values.
struct OptionTexts {
    std::string interval, reduce, dateFormat, bracket, convert, mask, delimiter, split, writeDateFrom;
    std::vector<std::string> fills;
    bool noTimeDelimiter = false;
    bool progress = false;
    bool noProgress = false;
};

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
    throw CLI::ValidationError(option, "unknown value '" + value + "'; expected " + std::string(expected));
}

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
    app.add_option("--labels", job.labelTemplates, "Read a label template before the data (repeatable)")
        ->allow_extra_args(false)
        ->type_name("FILE");
    app.add_flag("--labels-only", job.labelsOnly,
                 "Build the label list from the FILEs, print it on stdout and read no data");
    app.add_option("--bracket", t.bracket, "Keep only readings within this daily evaluation window")
        ->type_name("HH:MM:SS-HH:MM:SS");
    auto* convert = app.add_option("--convert", t.convert, "Convert units: index 0-7 or the item text, e.g. \"F -> C\"")
                        ->type_name("N|TEXT");
    app.add_option("--mask", t.mask, "Label mask of the conversion (default: the one the conversion proposes)")
        ->type_name("TEXT")
        ->needs(convert);
    auto* fill = app.add_option("--fill", t.fills, "Fill every column whose label contains LABEL (repeatable)")
                     ->allow_extra_args(false)
                     ->type_name("LABEL=VALUE");
    app.add_flag("--only-empty", job.onlyEmpty, "--fill writes only the empty entries")->needs(fill);
    app.add_flag("--fill-blanks", job.fillBlanks, "Carry the last value forward into empty entries");
    app.add_flag("--preview", job.preview, "Show the first rows of the table in the log");
    app.add_option("-o,--output", job.output, "Write the table as CSV; - writes it to stdout")->type_name("PATH");
    app.add_option("--output-template", job.outputTemplate, "Write only, and in this order, the labels of FILE")
        ->type_name("FILE");
    app.add_option("--delimiter", t.delimiter, "CSV delimiter of the output: one character, or tab (default ,)")
        ->type_name("C");
    app.add_flag("--no-time-delimiter", t.noTimeDelimiter, "Write date and time as one field");
    app.add_option("--split", t.split, "Split the output every 1-7 days or every month (default none)")
        ->type_name("none|1..7|month");
    app.add_option("--write-date-from", t.writeDateFrom, "Date split files from this date on")->type_name("YYYY-MM-DD");
    app.add_option("--xml-output", job.xmlOutput, "Write the XML tree read from .xml FILEs")->type_name("PATH");
    app.add_flag("-q,--quiet", job.quiet, "Print no log on stderr");
    auto* progress = app.add_flag("--progress", t.progress,
                                  "Always show the progress bar on stderr (default: on a terminal, not with -q)");
    app.add_flag("--no-progress", t.noProgress, "Show no progress bar")->excludes(progress);
    app.add_option("FILE", job.files, "Data files, read in order")->required();
}

// The value of one option, or a usage error naming it.
template <typename Convert>
auto convertOrRefuse(const char* option, const std::string& text, Convert convert, std::string_view expected)
{
    auto value = convert(text);
    if (!value)
        refuse(option, text, expected);
    return *value;
}

// Turns the option texts into the job's settings; throws CLI::ValidationError.
void applyTexts(const CLI::App& app, const OptionTexts& t, CliJob& job)
{
    ReadSettings& r = job.read;
    SaveSettings& s = job.save;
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
    if (given("--mask"))
        job.mask = t.mask;
    if (given("--delimiter"))
        s.delimiter = convertOrRefuse("--delimiter", t.delimiter, delimiterFromText,
                                      "one character other than a digit, '.', '-', '\"' or a line end; or tab");
    if (given("--split"))
        s.split = convertOrRefuse("--split", t.split, splitFromText, splitChoices());
    if (given("--write-date-from")) {
        job.writeDateFrom =
            convertOrRefuse("--write-date-from", t.writeDateFrom, dateFromText, "a date YYYY-MM-DD from 1970 on");
        s.writeDateFrom = true;
    }
    for (const auto& text : t.fills)
        job.fills.push_back(convertOrRefuse("--fill", text, fillFromText, "LABEL=VALUE with a number, e.g. T1=0.5"));
    job.progress = t.progress ? ProgressMode::on : t.noProgress ? ProgressMode::off : ProgressMode::automatic;
}

// Combinations that cannot be carried out as asked.
void checkCombinations(const CliJob& job)
{
    if (job.output && *job.output == stdoutPath && job.save.split != SplitOutput::none)
        throw CLI::ValidationError("--output", "'-' writes to stdout and cannot be split; drop --split");
    if (job.output && *job.output == stdoutPath && job.labelsOnly)
        throw CLI::ValidationError("--output",
                                   "'-' cannot be used with --labels-only, which prints the labels on stdout");
    if (job.output && job.output->empty())
        throw CLI::ValidationError("--output", "the path is empty");
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv)
{
    ParsedCommandLine result;
    OptionTexts texts;
    CLI::App app{"Reads data-logger CSV files, aligns every channel on one time axis and writes the table as CSV.\n"
                 "Steps run in this order: --labels, --output-template, the FILEs, --convert, --fill, --fill-blanks,\n"
                 "--preview, then the outputs. Exit status: 0 all done, 1 a file or an output failed, 2 usage error.",
                 programName};
    declareOptions(app, result.job, texts);
    try {
        app.parse(argc, argv);
        applyTexts(app, texts, result.job);
        checkCombinations(result.job);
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
