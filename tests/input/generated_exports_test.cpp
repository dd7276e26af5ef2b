#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "input/data_file_reader.h"
#include "reader_test_support.h"
#include "tests/support/export_generator.h"

// Generated exports that combine the traits of real ones: every reading is
// read right, or the log warns; the ledger adds up to every field and number.

namespace korvane {
namespace {

TEST(GeneratedExports, NoReadingIsWrongInSilenceAndTheLedgerAddsUp)
{
    test::ZoneScope zone("UTC");
    test::TempFolder files;
    // bench/generated-exports.sh asks for thousands.
    const char* asked = std::getenv("KORVANE_GENERATED_EXPORTS");
    const std::uint64_t exports = asked ? std::strtoull(asked, nullptr, 10) : 300;
    // KORVANE_GENERATED_LIST=1 lists every file not read right, with the first warning or error of its read.
    const bool list = std::getenv("KORVANE_GENERATED_LIST") != nullptr;
    // KORVANE_GENERATED_KEEP=FOLDER writes each of those files there, named by its seed.
    const char* keep = std::getenv("KORVANE_GENERATED_KEEP");
    std::size_t right = 0;
    std::size_t warnedWrong = 0;
    std::size_t refused = 0;
    for (std::uint64_t seed = 1; seed <= exports; ++seed) {
        const test::GeneratedExport file = test::generateExport(seed);
        SCOPED_TRACE(file.traits);
        TimeSeriesTable table;
        ReadSettings settings;
        settings.interval = Interval::none;
        MemoryLog log;
        const ReadReport report =
            readDataFile(files.write("export.csv", file.text), table, fileReadSettings(settings), ReadControl{}, log);
        const test::ReadJudgement judged = test::judgeRead(file, report, table);
        EXPECT_FALSE(judged.silentlyWrong)
            << judged.wrong << " readings wrong without a warning, the first " << judged.firstWrong << "\n"
            << file.text.substr(0, 600);
        // A ledger that does not add up to the file's data lines took some other line for data (or
        // left one out): a warning must say so, as for a reading read wrong.
        if (!judged.refused) {
            EXPECT_TRUE(judged.ledgerBalanced || judged.warned) << judged.ledgerProblem << "\n"
                                                                << file.text.substr(0, 600);
        }
        if (list && (judged.refused || judged.wrong > 0 || !judged.ledgerBalanced)) {
            std::string why;
            for (const LogLine& line : report.messages)
                if (why.empty() && line.severity >= Severity::warning)
                    why = line.text;
            std::cout << file.traits << "\n  " << (judged.refused ? "refused: " : "wrong: " + judged.firstWrong + "; ")
                      << why << "\n";
        }
        if (keep != nullptr && (judged.refused || judged.wrong > 0 || !judged.ledgerBalanced))
            std::ofstream(std::string(keep) + "/seed-" + std::to_string(seed) + ".csv", std::ios::binary) << file.text;
        refused += judged.refused;
        const bool wrong = judged.wrong > 0 || !judged.ledgerBalanced;
        right += !judged.refused && !wrong;
        warnedWrong += !judged.refused && wrong && judged.warned;
    }
    std::cout << exports << " generated exports: " << right << " read right, " << warnedWrong
              << " read wrong with a warning, " << refused << " refused with a reason\n";
}

}  // namespace
}  // namespace korvane
