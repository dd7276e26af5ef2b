#include "output/csv_writer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/limits.h"
#include "core/text_fit.h"
#include "datetime/local_time.h"
#include "output/csv_layout.h"
#include "output/output_file.h"
#include "output/split_names.h"

namespace korvane {
namespace {

constexpr TimeValue secondsPerDay = 86400;
constexpr std::size_t maxNameLength = limits::maxOutputNameBytes;

constexpr std::string_view openError =
    "ERROR: Problem encountered opening CSV output file.  No data was saved to file.";

// One save, from opening the first file to naming the last.
class CsvSave {
public:
    CsvSave(const TimeSeriesTable& table, std::string_view path, const SaveSettings& settings, MessageLog& log)
        : table_(table), path_(path), settings_(settings), log_(log), names_(path), layout_(table, settings_),
          runningStart_(settings_.writeStartDate)
    {}

    bool run()
    {
        if (!open())
            return false;
        if (!writeRows())
            return false;
        return split() ? finishSplit() : finishSingle();
    }

private:
    bool split() const { return settings_.split != SplitOutput::none; }
    const std::string& current() const { return split() ? working_ : path_; }

    bool fail(const std::string& message)
    {
        log_.appendAndSelect(Severity::error, message);
        return false;
    }

    bool open()
    {
        if (path_.empty() || path_.find('\0') != std::string::npos)
            return fail(std::string(openError));
        if (split()) {
            if (names_.longestName() > maxNameLength)
                return fail("ERROR: CSV output file name is too long.  No data was saved to file.");
            working_ = names_.working();
        }
        if (!file_.open(current()))
            return fail(std::string(openError));
        if (!split())
            log_.append(Severity::info, "Starting output to file... ");
        file_.write(layout_.header());
        return true;
    }

    bool writeFailed()
    {
        return fail("ERROR: Problem encountered writing CSV output file '" + current() + "'.  The file is incomplete.");
    }

    bool writeRows()
    {
        int openingDay = 0;
        bool firstRow = true;
        for (const DataRow& row : table_) {
            DateTimeFields fields = localFields(row.time);
            if (firstRow || fields.day != openingDay) {
                if (!changeDay(row.time, fields, firstRow))
                    return false;
                openingDay = fields.day;
                firstRow = false;
            }
            std::size_t room = layout_.maxLineLength(row);
            file_.commit(layout_.writeLine(row, file_.space(room)));
            if (file_.failed())
                return writeFailed();
        }
        if (!file_.close())
            return writeFailed();
        return true;
    }

    // The date a day change is filed under: the row's own time, or with
    // writeDateFrom the next day after the running start date at the row's
    // time of day.
    std::optional<TimeValue> splitDate(TimeValue rowTime, const DateTimeFields& rowFields)
    {
        if (!settings_.writeDateFrom)
            return rowTime;
        runningStart_ += secondsPerDay;
        DateTimeFields f = localFields(runningStart_);
        f.hour = rowFields.hour;
        f.minute = rowFields.minute;
        f.second = rowFields.second;
        if (f.year < 1970)
            return std::nullopt;
        return makeLocalTime(f);
    }

    bool startsNewFile(TimeValue date, bool firstRow) const
    {
        if (const int days = info(settings_.split).days; days > 0)
            return dayCount_ >= days;
        // A month file starts on the first; the first row never closes an
        // empty file.
        return settings_.split == SplitOutput::month && !firstRow && localFields(date).day == 1;
    }

    bool changeDay(TimeValue rowTime, const DateTimeFields& rowFields, bool firstRow)
    {
        std::optional<TimeValue> date = splitDate(rowTime, rowFields);
        if (!date) {
            file_.close();
            return fail(
                "ERROR: The split date could not be formed.  Output stopped; the lines written so far are in '" +
                current() + "'.");
        }
        if (startsNewFile(*date, firstRow) && !nextFile())
            return false;
        openingTime_ = rowTime;
        ++dayCount_;
        return true;
    }

    // Closes the working file, gives it its dated name and starts it again.
    bool nextFile()
    {
        if (!file_.close())
            return writeFailed();
        std::string dated = names_.dated(openingTime_);
        if (!rename(dated))
            return false;
        dayCount_ = 0;
        if (!file_.open(working_))
            return fail("ERROR: Problem encountered opening CSV output file '" + working_ +
                        "' again.  Output stopped; the data before it is in '" + dated + "'.");
        file_.write(layout_.header());
        log_.append(Severity::info, "Data output to file " + dated);
        return true;
    }

    // Renames the working file; an older file of that name is replaced.
    bool rename(const std::string& target)
    {
        std::error_code ec;
        std::filesystem::rename(working_, target, ec);
        if (ec)
            return fail("ERROR: Could not rename '" + working_ + "' to '" + target +
                        "'.  Output stopped; the data written so far is in '" + working_ + "'.");
        return true;
    }

    bool finishSplit()
    {
        if (dayCount_ >= 1) {
            if (!rename(settings_.writeDateFrom ? names_.dated(runningStart_) : names_.undated()))
                return false;
        } else {
            std::error_code ec;
            std::filesystem::remove(working_, ec);
            if (ec)
                return fail("ERROR: Could not delete the empty file '" + working_ + "'.");
        }
        log_.appendAndSelect(Severity::info, "Saved data to CSV files.");
        return true;
    }

    bool finishSingle()
    {
        log_.appendAndSelect(Severity::info, fitText("Saved data to CSV file '" + path_ + "'.", maxNameLength));
        return true;
    }

    const TimeSeriesTable& table_;
    std::string path_;
    SaveSettings settings_;
    MessageLog& log_;
    SplitNames names_;
    CsvLayout layout_;
    OutputFile file_;
    std::string working_;
    int dayCount_ = 0;
    TimeValue openingTime_ = 0;
    TimeValue runningStart_;
};

}  // namespace

bool writeCsv(const TimeSeriesTable& table, std::string_view path, const SaveSettings& settings, MessageLog& log)
{
    return CsvSave(table, path, settings, log).run();
}

}  // namespace korvane
