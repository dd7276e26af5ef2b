#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

// Whether the table holds changes that no save has written: every command
// that changes the table says so, and a successful save of the table marks
// what it wrote as saved.
class TableSaveState {
public:
    // The table changed.
    void changed() noexcept { ++version_; }
    // The version a save that starts now writes.
    std::uint64_t version() const noexcept { return version_; }
    // A save of `version` ran to its end.
    void saved(std::uint64_t version) noexcept { saved_ = version; }
    // Whether closing would lose rows: the table has rows, and they changed
    // since the last save.
    bool unsaved(std::size_t rows) const noexcept { return rows > 0 && version_ != saved_; }

private:
    std::uint64_t version_ = 0;
    std::uint64_t saved_ = 0;
};

// "Discard the table of 333,000 rows?"
std::string discardQuestion(std::size_t rows);

}  // namespace korvane
