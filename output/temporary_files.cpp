#include "output/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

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

// Faults of an instruction, which it raises again when the handler returns.
bool isFault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void removeAndEnd(int signal, siginfo_t* info, void*)
{
    removeNotedTemporaryFiles();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // A fault raised by the system comes again where it happened; any other
    // signal is raised anew, and ends the program once the handler returns.
    if (isFault(signal) && info != nullptr && info->si_code > 0)
        return;
    ::raise(signal);
}

// The signals whose default action ends the program, less SIGKILL and
// SIGSTOP (which cannot be caught) and SIGXFSZ (ignored instead).
std::vector<int> endingSignals()
{
    std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,  SIGUSR1,
                             SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGSYS, SIGPROF, SIGVTALRM};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPOLL
    signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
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

void guardSavesAgainstSignals() noexcept
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    const std::vector<int> signals = endingSignals();
    struct sigaction action {};
    action.sa_sigaction = removeAndEnd;
    action.sa_flags = SA_SIGINFO;
    // One signal at a time: a second one waits until the first has ended the program.
    ::sigemptyset(&action.sa_mask);
    for (int signal : signals)
        ::sigaddset(&action.sa_mask, signal);
    for (int signal : signals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL)
            ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace korvane
