#include "cli/job_runner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "cli/cli_reading_host.h"
#include "cli/job_dates.h"
#include "cli/read_files.h"
#include "cli/stderr_log.h"
#include "cli/stdout_output.h"
#include "input/label_template.h"
#include "ops/fill_blanks.h"
#include "ops/fill_columns.h"
#include "ops/preview.h"
#include "ops/unit_conversion.h"
#include "output/csv_writer.h"
#include "output/output_template.h"
#include "output/xml_writer.h"

namespace korvane {
namespace {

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

bool canOpen(const std::string& path)
{
    return std::ifstream(path).is_open();
}

// Everything one run works on, with the window's counterparts.
class JobRun {
public:
    explicit JobRun(CliJob job)
        : job_(std::move(job)), bar_(stderr, progressWanted(job_)), settings_(job_.settings), host_(bar_),
          log_(job_.quiet ? std::unique_ptr<MessageLog>(std::make_unique<QuietLog>())
                          : std::make_unique<StderrLog>(stderr, &bar_))
    {}

    int run()
    {
        readLabelTemplates();
        readOutputTemplate();
        readFiles();
        convert();
        fill();
        if (job_.fillBlanks) {
            fillBlanks(table_, *log_);
            log_->selectLast();
        }
        if (job_.preview)
            previewData(table_, *log_);
        writeOutputs();
        return failed_ ? jobPartlyFailed : jobSucceeded;
    }

private:
    ReadTargets targets() { return {table_, xml_, settings_, host_, *log_}; }

    void readLabelTemplates()
    {
        MemoryClipboard clipboard;
        for (const auto& path : job_.labelTemplates) {
            bool ok = canOpen(path);
            ok = readLabelTemplate(path, table_, host_.state(), settings_, clipboard, *log_) && ok;
            failed_ = failed_ || !ok;
        }
    }

    void readOutputTemplate()
    {
        if (!job_.outputTemplate)
            return;
        FixedAnswer replace(Answer::ok);
        if (setOutputTemplate(table_, *job_.outputTemplate, settings_, *log_, replace) != TemplateResult::set)
            failed_ = true;
    }

    void readFiles()
    {
        bool ok = true;
        if (job_.labelsOnly) {
            std::string labelText;
            ok = readLabelsOnly(job_.files, targets(), labelText);
            std::fputs((labelText + "\n").c_str(), stdout);
            std::fflush(stdout);
        } else {
            ok = readDataFiles(job_.files, targets(), bar_);
        }
        failed_ = failed_ || !ok;
    }

    void convert()
    {
        if (!job_.conversion)
            return;
        settings_.values.conversion = *job_.conversion;
        settings_.values.labelMask = job_.mask ? maskFromText(*job_.mask) : std::string(proposedMask(*job_.conversion));
        convertUnits(table_, settings_, *log_);
    }

    void fill()
    {
        for (const auto& request : job_.fills) {
            std::size_t count = fillColumns(table_, request.label, request.value, job_.onlyEmpty, *log_);
            // The Fill Value dialog's own result line.
            log_->append(count > 0 ? "Changed " + std::to_string(count) + " values."
                                   : std::string("Found NO values matching label. No values changed."));
        }
    }

    void writeOutputs()
    {
        if (job_.writeDateFrom) {
            if (auto start = writeStartTime(*job_.writeDateFrom))
                settings_.values.writeStartDate = *start;
        }
        if (job_.output) {
            bool ok = *job_.output == stdoutPath ? writeCsvToStream(table_, settings_, *log_, stdout)
                                                 : writeCsv(table_, *job_.output, settings_, *log_);
            log_->selectLast();
            failed_ = failed_ || !ok;
        }
        if (job_.xmlOutput && !writeXmlFile(xml_, *job_.xmlOutput, *log_))
            failed_ = true;
    }

    CliJob job_;
    ProgressBar bar_;
    HeadlessSettings settings_;
    CliReadingHost host_;
    std::unique_ptr<MessageLog> log_;
    TimeSeriesTable table_;
    XmlDocument xml_;
    bool failed_ = false;
};

}  // namespace

int runJob(CliJob job)
{
    if (!fillStartupDates(job)) {
        std::fputs("korvane-cli: error: the local time zone cannot represent the default dates\n", stderr);
        return jobPartlyFailed;
    }
    return JobRun(std::move(job)).run();
}

}  // namespace korvane
