/*
 * Keeps the paths of unfinished files in a fixed static table, so that the signal handler needs
 * neither allocation nor a lock. A slot goes from free to filling to noted and back to free, and
 * removal looks at noted slots only.
 */
#include "output/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace korvane {
namespace {

constexpr std::size_t slotCount = 16;
constexpr std::size_t pathRoom = 4096;

enum SlotState : int { freeSlot, filling, noted };

struct Slot {
    std::atomic<int> state{freeSlot};
    char path[pathRoom];
};

std::array<Slot, slotCount> slots;

void removeAndRaise(int signal)
{
    // The signal stays blocked while its handler runs, so the one raised here ends the program
    // once the handler returns.
    removeNotedTemporaryFiles();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

TemporaryFileNote::TemporaryFileNote(std::string_view path) noexcept
{
    if (path.size() >= pathRoom)
        return;
    for (std::size_t i = 0; i < slotCount; ++i) {
        int expected = freeSlot;
        // Claims the slot before its path is written. With all 16 taken, slot_ stays -1 and the
        // file goes unnoted.
        if (!slots[i].state.compare_exchange_strong(expected, filling))
            continue;
        std::memcpy(slots[i].path, path.data(), path.size());
        slots[i].path[path.size()] = '\0';
        // Published last, so a reader that sees noted also sees the whole path.
        slots[i].state.store(noted, std::memory_order_release);
        slot_ = static_cast<int>(i);
        return;
    }
}

TemporaryFileNote::~TemporaryFileNote()
{
    if (slot_ >= 0)
        slots[static_cast<std::size_t>(slot_)].state.store(freeSlot, std::memory_order_release);
}

void removeNotedTemporaryFiles() noexcept
{
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == noted)
            ::unlink(slot.path);
}

void removeTemporaryFilesOnSignals() noexcept
{
    struct sigaction action {};
    action.sa_handler = removeAndRaise;
    ::sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace korvane
