#include "input/name_glob.h"

#include <cstddef>

namespace korvane {
namespace {

// Whether `c` is in the set that starts at glob[at] (just after its `[`);
// `end` is set to the position after its `]`, or nothing is matched when the
// set has no `]` (then the `[` is a plain character).
bool inSet(std::string_view glob, std::size_t at, char c, std::size_t& end, bool& isSet) noexcept
{
    bool negated = at < glob.size() && (glob[at] == '!' || glob[at] == '^');
    std::size_t i = negated ? at + 1 : at;
    bool found = false;
    bool first = true;
    while (i < glob.size() && (glob[i] != ']' || first)) {
        first = false;
        if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
            found = found || (c >= glob[i] && c <= glob[i + 2]);
            i += 3;
        } else {
            found = found || c == glob[i];
            ++i;
        }
    }
    isSet = i < glob.size();
    end = i + 1;
    return found != negated;
}

}  // namespace

bool globMatches(std::string_view glob, std::string_view name) noexcept
{
    // Iterative matching with one backtrack point: the last `*` and where
    // in the name it was tried, so the work stays linear in practice.
    std::size_t g = 0;
    std::size_t n = 0;
    std::size_t starGlob = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (g < glob.size() && glob[g] == '*') {
            starGlob = ++g;
            starName = n;
            continue;
        }
        if (g < glob.size()) {
            if (glob[g] == '?') {
                ++g;
                ++n;
                continue;
            }
            if (glob[g] == '[') {
                std::size_t end = 0;
                bool isSet = false;
                const bool matched = inSet(glob, g + 1, name[n], end, isSet);
                if (isSet && matched) {
                    g = end;
                    ++n;
                    continue;
                }
                if (!isSet && name[n] == '[') {
                    ++g;
                    ++n;
                    continue;
                }
            } else if (glob[g] == name[n]) {
                ++g;
                ++n;
                continue;
            }
        }
        if (starGlob == std::string_view::npos)
            return false;
        g = starGlob;
        n = ++starName;
    }
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

}  // namespace korvane
