/*
 * Renames repeated labels in place and builds the warnings about it. One pass picks a free name
 * for each repeat and collects the names per original label; a second turns that collection into
 * log lines. Positions never change, so a column keeps its place in the row.
 */
#include "input/labels/repeated_labels.h"

#include <map>
#include <unordered_set>

#include "core/date_time_names.h"

namespace korvane {

std::vector<LogLine> nameRepeatedLabels(std::vector<std::string>& labels, std::size_t from)
{
    // Seeded with the whole row, labels before `from` included, so a new name cannot collide with
    // one further on.
    std::unordered_set<std::string> taken(labels.begin(), labels.end());
    std::unordered_set<std::string> seen;
    // Per repeated label, in the order first repeated: the names its repeats got.
    std::vector<std::pair<std::string, std::vector<std::string>>> renamed;
    std::map<std::string, std::size_t> copies;
    for (std::size_t i = from; i < labels.size(); ++i) {
        std::string& label = labels[i];
        if (label.empty() || isDateTimeName(label) || seen.insert(label).second)
            continue;
        std::size_t& copy = copies[label];
        if (copy == 0) {
            copy = 1;
            renamed.push_back({label, {}});
        }
        std::string name;
        // The first repeat tries 2. With T, T, T (2) the second T finds "T (2)" taken and becomes
        // "T (3)".
        do
            name = label + " (" + std::to_string(++copy) + ")";
        while (!taken.insert(name).second);
        for (auto& [original, names] : renamed)
            if (original == label)
                names.push_back(name);
        // `label` refers into the list and is compared above, so it is overwritten last.
        label = std::move(name);
    }
    std::vector<LogLine> warnings;
    for (const auto& [original, names] : renamed) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        warnings.push_back({Severity::warning, "The label \"" + original + "\" stands " +
                                                   std::to_string(names.size() + 1) +
                                                   " times in the label row; every column is kept, the " +
                                                   (names.size() == 1 ? "second" : "later ones") + " named " + list +
                                                   "."});
    }
    return warnings;
}

}  // namespace korvane
