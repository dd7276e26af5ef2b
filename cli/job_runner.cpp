#include "cli/job_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>

#include "cli/job_dates.h"
#include "cli/progress_bar.h"
#include "cli/stderr_log.h"
#include "core/quoted_name.h"
#include "session/session.h"

namespace korvane {
namespace {

// An explicit choice wins even over --quiet. The automatic mode tests stderr, where the bar is
// drawn, so redirecting stdout alone does not hide it.
bool progressWanted(const CliJob& job)
{
    switch (job.progress) {
    case ProgressMode::on:
        return true;
    case ProgressMode::off:
        return false;
    case ProgressMode::automatic:
        break;
    }
    return !job.quiet && ::isatty(STDERR_FILENO) == 1;
}

// A size that cannot be determined counts as 0. The sizes feed only the progress bar, so such a
// file makes the total too low but does not affect reading.
std::uint64_t fileSize(const std::string& path)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// Everything one run works on.
class JobRun {
public:
    // Members are initialised in the order they are declared, not in the order written here. job_
    // must stay first because the bar and the log read it, and bar_ must precede stderrLog_, which
    // is handed its address.
    explicit JobRun(CliJob job)
        : job_(std::move(job)), bar_(stderr, progressWanted(job_)),
          stderrLog_(stderr, job_.quiet ? Severity::warning : Severity::info, &bar_), log_(stderrLog_)
    {
        // The current time is the start date unless writeOutputs() replaces it with the one from
        // --write-date-from.
        job_.save.writeStartDate = static_cast<TimeValue>(std::time(nullptr));
    }

    int run()
    {
        if (!outputsSpareInputs())
            return jobPartlyFailed;
        session_.setReadPlan(readPlan());
        session_.warnOfUnmatchedGlobs(job_.files, log_);
        if (job_.detect)
            return detectLayouts();
        for (const std::string& path : job_.labelTemplates)
            session_.readLabelTemplate(path, log_);
        if (job_.outputTemplate) {
            FixedAnswer replace(Answer::ok);
            session_.setOutputTemplate(*job_.outputTemplate, replace, log_);
        }
        // The channels of every file become the table's columns before any is read.
        if (job_.allLabels && !job_.labelsOnly)
            session_.takeAllLabels(job_.files, log_);
        readFiles();
        if (job_.conversion)
            session_.convertUnits(job_.conversion,
                                  job_.mask ? *job_.mask : std::string(info(*job_.conversion).proposedMask), log_);
        for (const FillRequest& request : job_.fills) {
            const std::size_t count = session_.fillColumns(request.label, request.value, job_.onlyEmpty, log_);
            // The Fill Value dialog's own result line.
            log_.append(Severity::info, Session::fillResultLine(count));
        }
        if (job_.fillBlanks)
            session_.fillBlanks(log_, job_.maxGap);
        if (job_.gaps)
            session_.reportGaps(job_.read.interval, log_);
        if (job_.preview)
            session_.preview(log_);
        if (stoppedByStrict())
            return jobPartlyFailed;
        writeOutputs();
        return log_.worst() >= Severity::error ? jobPartlyFailed : jobSucceeded;
    }

private:
    // How the job's files are read: its options, its layout options in
    // command-line order, and how channels are named.
    ReadPlan readPlan() const
    {
        ReadPlan plan;
        plan.read = job_.read;
        plan.overrides = job_.overrides;
        plan.labelPrefix = job_.labelPrefix;
        plan.dateFormatNamed = job_.dateFormatGiven;
        plan.everyChannel = job_.allLabels;
        return plan;
    }

    // An output that is one of the files the job reads would replace them
    // with what was made of them: the job is refused before anything is
    // read. A split save's dated names are checked as it starts.
    bool outputsSpareInputs()
    {
        std::vector<std::string> inputs = job_.files;
        inputs.insert(inputs.end(), job_.labelTemplates.begin(), job_.labelTemplates.end());
        if (job_.outputTemplate)
            inputs.push_back(*job_.outputTemplate);
        bool spared = true;
        if (job_.output && job_.save.split == SplitOutput::none)
            spared = outputSparesInputs(*job_.output, inputs, log_);
        if (job_.xmlOutput)
            spared = outputSparesInputs(*job_.xmlOutput, inputs, log_) && spared;
        return spared;
    }

    // --detect: each file's layout as text on stdout, a refusal as an error.
    int detectLayouts()
    {
        std::string layouts;
        for (const std::string& path : job_.files) {
            const FileLayoutReport found = session_.findLayout(path);
            if (!found.layout) {
                log_.appendAndSelect(Severity::error, path + ": no layout found: " + found.refusal);
                continue;
            }
            for (const LogLine& note : found.notes)
                log_.append(note.severity, path + ": " + note.text);
            layouts += "# " + path + "\n" + found.layoutText;
            // How the sample's lines and fields are taken, and its warnings.
            for (const std::string& line : found.ledger)
                layouts += "# sample " + line + "\n";
            layouts += "\n";
            for (const LogLine& line : found.sampleWarnings)
                log_.append(line.severity, path + ": " + line.text);
        }
        if (stoppedByStrict())
            return jobPartlyFailed;
        std::fputs(layouts.c_str(), stdout);
        if (std::fflush(stdout) != 0)
            log_.appendAndSelect(Severity::error, "ERROR: Problem writing the layouts to standard output.");
        return log_.worst() >= Severity::error ? jobPartlyFailed : jobSucceeded;
    }

    void readFiles()
    {
        if (job_.labelsOnly) {
            MemoryClipboard clipboard;
            session_.readLabelsOnly(job_.files, clipboard, log_);
            if (stoppedByStrict())
                return;
            std::fputs((clipboard.text + "\n").c_str(), stdout);
            if (std::fflush(stdout) != 0)
                log_.appendAndSelect(Severity::error, "ERROR: Problem writing the label list to standard output.");
            return;
        }
        std::vector<std::uint64_t> sizes;
        std::uint64_t total = 0;
        for (const auto& path : job_.files)
            total += sizes.emplace_back(fileSize(path));
        bar_.start(job_.files.size(), total);
        std::optional<std::size_t> shown;
        FilesReadControl control;
        control.progress = [&](std::size_t file, std::size_t, const ReadProgress& p) {
            if (shown != file) {
                shown = file;
                std::uint64_t before = 0;
                for (std::size_t i = 0; i < file; ++i)
                    before += sizes[i];
                bar_.startFile(file, before, sizes[file]);
            }
            bar_.update(p.bytesDone, p.rowsInTable);
        };
        control.fileRead = [this](const ReadReport& report) {
            ++dataFilesTried_;
            if (report.result != ReadResult::failed)
                ++dataFilesRead_;
            bar_.finishFile(session_.table().rowCount());
        };
        const ReadOutcome outcome = session_.readFiles(job_.files, ReadOrigin::command, control, log_);
        // A format the search found stays selected for the output, as in the window.
        if (outcome.formatFound && !job_.outputDateFormatGiven)
            job_.save.dateFormat = *outcome.formatFound;
        bar_.erase();
    }

    // --strict after a warning: the job ends before anything is written.
    bool stoppedByStrict()
    {
        if (!job_.strict || log_.worst() < Severity::warning)
            return false;
        std::string kept;
        std::size_t files = 0;
        for (const std::optional<std::string>* output : {&job_.output, &job_.xmlOutput})
            if (*output && **output != stdoutPath && ++files > 0)
                kept += (kept.empty() ? " " : " and ") + quotedName(**output);
        log_.appendAndSelect(
            Severity::error,
            "ERROR: --strict: the job logged a warning, so nothing was written" +
                (kept.empty() ? std::string(".") : ";" + kept + (files == 1 ? " keeps" : " keep") + " what it held."));
        return true;
    }

    void writeOutputs()
    {
        if (job_.writeDateFrom) {
            if (auto start = writeStartTime(*job_.writeDateFrom))
                job_.save.writeStartDate = *start;
        }
        if (job_.output && !keepsOldContent(*job_.output))
            session_.saveCsv(*job_.output, job_.save, log_);
        if (job_.xmlOutput && !keepsOldContent(*job_.xmlOutput))
            session_.saveXml(*job_.xmlOutput, log_);
    }

    // When every FILE was a data file whose read failed and the table is
    // empty, an output file would only lose what an earlier run left in it
    // (a mistyped input name).
    bool keepsOldContent(const std::string& path)
    {
        const bool nothingRead = !job_.files.empty() && dataFilesTried_ == job_.files.size() && dataFilesRead_ == 0;
        if (!nothingRead || job_.labelsOnly || !session_.table().empty() || path == "-")
            return false;
        log_.appendAndSelect(Severity::error, "ERROR: No input file could be read; " + quotedName(path) +
                                                  " was not written and keeps what it held.");
        return true;
    }

    CliJob job_;
    ProgressBar bar_;
    StderrLog stderrLog_;
    SeverityWatch log_;
    Session session_;
    std::size_t dataFilesTried_ = 0;  // FILEs read as data files (not XML)
    std::size_t dataFilesRead_ = 0;   // of them, those whose read did not fail
};

}  // namespace

int runJob(CliJob job)
{
    return JobRun(std::move(job)).run();
}

}  // namespace korvane
