#include "output/csv_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/ordered_tasks.h"
#include "core/quoted_name.h"
#include "core/text_fit.h"
#include "datetime/local_time.h"
#include "output/csv_layout.h"
#include "output/named_descriptor.h"
#include "output/output_file.h"
#include "output/output_over_input.h"
#include "output/split_names.h"
#include "output/split_schedule.h"
#include "output/timestamp_delimiter.h"

namespace korvane {
namespace {

constexpr std::size_t maxNameLength = limits::maxOutputNameBytes;
// Rows formatted as one piece of work.
constexpr std::size_t rowsPerPiece = 1024;

// Rows written between two reports of progress.
constexpr std::size_t progressRows = 4096;

constexpr std::string_view openError =
    "ERROR: Problem encountered opening CSV output file.  No data was saved to file.";

bool sameDate(const DateTimeFields& a, const DateTimeFields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// One save, from opening the first file to naming the last. Every file is
// written whole or not at all (OutputFile); a split save names each file
// when it is complete.
class CsvSave {
public:
    // `mayStartAgain`: memory that runs out while lines are formatted on
    // several threads into files not written in place is left for the
    // caller to start the save again on one thread (startsAgain()).
    CsvSave(const TimeSeriesTable& table, std::string_view path, const SaveSettings& settings, MessageLog& log,
            const SaveProgress& progress, std::span<const std::string> inputs, bool mayStartAgain = false)
        : table_(table), path_(path), settings_(settings), log_(log), progress_(progress), inputs_(inputs),
          names_(path), layout_(table, settings_), schedule_(settings_), mayStartAgain_(mayStartAgain)
    {}

    // Saves the table. Memory that runs out ends the save as an error: the
    // file being written is dropped (a file written in place stops where it
    // came), the files a split save named before it are kept.
    bool run()
    {
        try {
            return save();
        } catch (const std::bad_alloc&) {
            file_.abandon();
            startsAgain_ = mayStartAgain_ && threadCount(settings_.threads) > 1 && !file_.writesInPlace();
            return startsAgain_ ? false : outOfMemory();
        }
    }

    // Whether the save ran out of memory and nothing of it is to be seen
    // but whole files, which one thread writes again.
    bool startsAgain() const noexcept { return startsAgain_; }

private:
    bool save()
    {
        // Refused before any file is touched: the lines could not be read back.
        if (const std::optional<std::string> problem = delimiterInTimestamp(settings_))
            return fail("ERROR: The CSV output cannot be written: " + *problem + ".  No data was saved to file.");
        if (split() ? !planNames() : !sparesInputs(path_))
            return false;
        if (!open())
            return false;
        if (!writeRows())
            return false;
        return split() ? finishSplit() : finishSingle();
    }

    bool outOfMemory()
    {
        const std::string rows =
            " after " + std::to_string(rowsWritten_) + " of " + std::to_string(table_.rowCount()) + " rows.  ";
        if (!file_.writesInPlace()) {
            const std::string name = split() ? names_.working() : path_;
            return fail("ERROR: Memory ran out while writing CSV output file " + quotedName(name) + rows +
                        "The file was not saved; what it held before is kept.");
        }
        const std::string where =
            path_ == OutputFile::standardOutput ? "standard output" : "CSV output file " + quotedName(path_);
        return fail("ERROR: Memory ran out while writing " + where + rows +
                    "The output is incomplete: it stops where the error came.");
    }

    bool split() const { return settings_.split != SplitOutput::none; }

    bool fail(const std::string& message)
    {
        log_.appendAndSelect(Severity::error, message);
        return false;
    }

    // Every name the split save will give, learnt before its first file is
    // written. Dates a century apart would share a two-digit year: then every
    // name of the save takes the whole year, so that none replaces another.
    bool planNames()
    {
        // Dated names made from "/dev/stdout" would be new files beside the
        // devices; a descriptor is one stream, as "-" is.
        if (namedDescriptor(path_))
            return fail("ERROR: " + quotedName(path_) +
                        " names an open descriptor, which cannot be split into dated files.  "
                        "No data was saved to file.");
        const std::vector<std::optional<TimeValue>> dates = splitFileDates(table_, settings_);
        std::map<std::string, std::string> wholeYearOf;  // two-digit name -> four-digit name
        for (const std::optional<TimeValue>& date : dates) {
            if (!date)
                continue;
            const std::string name = names_.dated(*date);
            std::string wholeYear = SplitNames::dateTag(*date, true);
            const auto [first, isFirst] = wholeYearOf.try_emplace(name, wholeYear);
            if (!isFirst && first->second != wholeYear) {
                names_.useFourDigitYears();
                log_.append(Severity::warning, "Files of this save dated a century apart would both be named " +
                                                   quotedName(name) +
                                                   "; every file of this save is named with a four-digit year.");
                break;
            }
        }
        for (const std::optional<TimeValue>& date : dates)
            if (!sparesInputs(names_.dated(date)))
                return false;
        return true;
    }

    // False, with the error logged, when writing `name` would replace an input.
    bool sparesInputs(const std::string& name)
    {
        if (const std::optional<std::string> input = inputWrittenOver(name, inputs_))
            return fail(outputIsInputLine(name, *input));
        return true;
    }

    bool open()
    {
        if (path_.empty() || path_.find('\0') != std::string::npos)
            return fail(std::string(openError));
        if (split() && names_.longestName() > maxNameLength)
            return fail("ERROR: CSV output file name is too long.  No data was saved to file.");
        // A split save's files are made beside the name it was given, never
        // where a link at the working name points.
        if (!(split() ? file_.openBeside(names_.working()) : file_.open(path_))) {
            log_.append(Severity::error, std::string(openError));
            return fail("   " + shownName(path_) + ": " + file_.errorText());
        }
        if (!split())
            log_.append(Severity::info, "Starting output to file... ");
        file_.write(layout_.header());
        warnOfLabelsWithoutColumn();
        return true;
    }

    // A template label the table lacks (mistyped, or of a logger not read)
    // gives a column without a value; the user is told which.
    void warnOfLabelsWithoutColumn()
    {
        const std::vector<std::string> lacking = layout_.labelsWithoutColumn();
        if (lacking.empty())
            return;
        constexpr std::size_t named = 10;
        std::string text = "The output template names " + std::to_string(lacking.size()) +
                           (lacking.size() == 1 ? " label" : " labels") +
                           " the table has no column for; their fields are written empty:";
        for (std::size_t i = 0; i < lacking.size() && i < named; ++i)
            text.append(i == 0 ? " " : ", ").append(lacking[i]);
        if (lacking.size() > named)
            text.append(" and ").append(std::to_string(lacking.size() - named)).append(" more");
        log_.append(Severity::warning, fitText(text, limits::maxQuotedLineBytes));
    }

    // A file written through a temporary one keeps its old content; standard
    // output, a descriptor or a device took the lines before the error.
    bool writeFailed(const std::string& name)
    {
        if (!file_.writesInPlace())
            return fail("ERROR: Problem encountered writing CSV output file " + quotedName(name) + ": " +
                        file_.errorText() + ".  The file was not saved; what it held before is kept.");
        const std::string where =
            name == OutputFile::standardOutput ? "standard output" : "CSV output file " + quotedName(name);
        return fail("ERROR: Problem encountered writing " + where + ": " + file_.errorText() +
                    ".  The output is incomplete: it stops where the error came.");
    }

    // A run of rows formatted on some thread: their lines, and where a new
    // local date starts among them.
    struct Piece {
        TimeSeriesTable::const_iterator begin;
        std::size_t rows = 0;
        std::optional<TimeValue> timeBefore;  // of the row before the piece
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        std::size_t length = 0;
        struct DayStart {
            std::size_t offset;  // of the first line of the day in `text`
            TimeValue time;
            DateTimeFields fields;
        };
        std::vector<DayStart> days;
        OrderedTasks::Ticket ticket = 0;
    };

    // Formats the lines of a piece, and notes each new date.
    void format(Piece& piece) const
    {
        piece.length = 0;
        piece.days.clear();
        std::optional<DateTimeFields> day;
        DateTimeLineWriter dates = layout_.dateTimeWriter();
        if (piece.timeBefore)
            day = localFields(*piece.timeBefore);
        auto it = piece.begin;
        for (std::size_t i = 0; i < piece.rows; ++i, ++it) {
            const DataRow& row = *it;
            const DateTimeFields fields = localFields(row.time);
            if (!day || !sameDate(fields, *day)) {
                piece.days.push_back({piece.length, row.time, fields});
                day = fields;
            }
            const std::size_t room = layout_.maxLineLength(row);
            if (piece.capacity - piece.length < room) {
                const std::size_t bigger = std::max(2 * piece.capacity, piece.length + room);
                auto text = std::make_unique_for_overwrite<char[]>(bigger);
                if (piece.length != 0)
                    std::memcpy(text.get(), piece.text.get(), piece.length);
                piece.text = std::move(text);
                piece.capacity = bigger;
            }
            piece.length += layout_.writeLine(row, fields, dates, piece.text.get() + piece.length);
        }
    }

    // Lines are formatted in pieces on every thread the save has and
    // written in order on this one; the bytes are the same whatever the
    // number of threads.
    bool writeRows()
    {
        // No more threads than pieces: a small table is formatted on this thread alone.
        const std::size_t pieceCount = (table_.rowCount() + rowsPerPiece - 1) / rowsPerPiece;
        const auto threads =
            static_cast<unsigned>(std::clamp<std::size_t>(pieceCount, 1, threadCount(settings_.threads)));
        const std::size_t window = threads == 1 ? 1 : 2 * std::size_t{threads} + 2;
        std::vector<Piece> pieces(window);  // outlives the tasks that format into it
        OrderedTasks tasks(threads);
        auto next = table_.begin();
        const auto end = table_.end();
        std::optional<TimeValue> lastTime;
        std::size_t given = 0;
        std::size_t written = 0;
        bool firstRow = true;
        if (progress_)
            progress_(0, table_.rowCount());
        for (;;) {
            while (next != end && given - written < window) {
                Piece& piece = pieces[given % window];
                piece.begin = next;
                piece.timeBefore = lastTime;
                piece.rows = 0;
                while (next != end && piece.rows < rowsPerPiece) {
                    lastTime = next->time;
                    ++next;
                    ++piece.rows;
                }
                piece.ticket = tasks.submit([this, &piece] { format(piece); });
                ++given;
            }
            if (written == given) {
                if (progress_)
                    progress_(rowsWritten_, table_.rowCount());
                return true;
            }
            Piece& piece = pieces[written % window];
            tasks.wait(piece.ticket);
            ++written;
            if (progress_ && rowsWritten_ / progressRows != (rowsWritten_ + piece.rows) / progressRows)
                progress_(rowsWritten_, table_.rowCount());
            rowsWritten_ += piece.rows;
            std::size_t from = 0;
            for (const Piece::DayStart& day : piece.days) {
                if (!writeText(std::string_view(piece.text.get() + from, day.offset - from)))
                    return false;
                from = day.offset;
                if (!changeDay(day.time, day.fields, firstRow))
                    return false;
                firstRow = false;
            }
            if (!writeText(std::string_view(piece.text.get() + from, piece.length - from)))
                return false;
        }
    }

    bool writeText(std::string_view text)
    {
        file_.write(text);
        if (!file_.failed())
            return true;
        file_.abandon();
        return writeFailed(split() ? names_.working() : path_);
    }

    bool changeDay(TimeValue rowTime, const DateTimeFields& rowFields, bool firstRow)
    {
        const SplitSchedule::DayStart start = schedule_.startDay(rowTime, rowFields, firstRow);
        if (!start.dateFormed) {
            file_.abandon();
            return fail("ERROR: The split date could not be formed.  Output stopped; the file being written was "
                        "not saved.");
        }
        return !start.closedOn || nextFile(*start.closedOn);
    }

    // Keeps the file being written under the working name, since `name` is
    // one this save has already written: a save never replaces its own file.
    bool keepUnderWorkingName(const std::string& name, std::string_view which)
    {
        const std::string kept = names_.working();
        if (!file_.closeAs(kept, OutputFile::AtLink::replace))
            return writeFailed(kept);
        return fail("ERROR: The " + std::string(which) + " CSV output file would be named " + quotedName(name) +
                    ", as a file this save wrote before; its rows were saved as " + quotedName(kept) + ".");
    }

    // Gives the file written so far its dated name and starts the next one.
    bool nextFile(TimeValue lastDay)
    {
        const std::string dated = names_.dated(lastDay);
        if (written_.count(dated) != 0)
            return keepUnderWorkingName(dated, "next");
        if (!file_.closeAs(dated))
            return writeFailed(dated);
        written_.insert(dated);
        if (!file_.openBeside(names_.working())) {
            log_.append(Severity::info, "Data output to file " + shownName(dated));
            return fail("ERROR: Problem encountered opening the next CSV output file: " + file_.errorText() +
                        ".  Output stopped; the data before it is in " + quotedName(dated) + ".");
        }
        file_.write(layout_.header());
        log_.append(Severity::info, "Data output to file " + shownName(dated));
        return true;
    }

    bool finishSplit()
    {
        if (schedule_.hasDays()) {
            const std::string last = names_.dated(schedule_.lastFileDate());
            // The mapped date of the last day can be the real date of an
            // earlier file's day: that file is kept, and so are these rows.
            if (written_.count(last) != 0)
                return keepUnderWorkingName(last, "last");
            if (!file_.closeAs(last))
                return writeFailed(last);
        } else {
            file_.abandon();
            log_.append(Severity::warning, "The table has no rows, so no CSV file was written.");
        }
        log_.appendAndSelect(Severity::info, "Saved data to CSV files.");
        return true;
    }

    bool finishSingle()
    {
        if (!file_.close())
            return writeFailed(path_);
        log_.appendAndSelect(Severity::info,
                             fitText("Saved data to CSV file " + quotedName(path_) + ".", maxNameLength));
        return true;
    }

    const TimeSeriesTable& table_;
    std::string path_;
    SaveSettings settings_;
    MessageLog& log_;
    const SaveProgress& progress_;
    std::span<const std::string> inputs_;
    SplitNames names_;
    CsvLayout layout_;
    OutputFile file_;
    SplitSchedule schedule_;
    std::set<std::string> written_;  // the dated files this save has named
    std::size_t rowsWritten_ = 0;    // rows handed to the file so far
    bool mayStartAgain_ = false;
    bool startsAgain_ = false;
};

}  // namespace

bool writeCsv(const TimeSeriesTable& table, std::string_view path, const SaveSettings& settings, MessageLog& log,
              const SaveProgress& progress, std::span<const std::string> inputs)
{
    try {
        // Lines formatted on several threads take a piece of lines per
        // thread and more; on one, a single piece. The first save gives its
        // memory back before the second starts.
        bool startAgain = false;
        {
            CsvSave save(table, path, settings, log, progress, inputs, true);
            if (save.run())
                return true;
            startAgain = save.startsAgain();
        }
        if (!startAgain)
            return false;
        log.append(Severity::note, "Memory ran out with the lines formatted on " +
                                       std::to_string(threadCount(settings.threads)) +
                                       " threads; the save starts again on one thread.");
        SaveSettings one = settings;
        one.threads = 1;
        return CsvSave(table, path, one, log, progress, inputs).run();
    } catch (const std::bad_alloc&) {
        // The layout of the lines took the memory there was.
        log.appendAndSelect(
            Severity::error,
            "ERROR: Memory ran out before the CSV output could be started.  No data was saved to file.");
        return false;
    }
}

}  // namespace korvane
