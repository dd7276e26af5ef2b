#include "cli/option_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/option_ref.h"

namespace korvane {
namespace {

TEST(OptionNames, TheEnginesReferencesBecomeTheFlagsThatSettleThem)
{
    struct Case {
        std::string message;
        std::string withFlags;
    };
    const std::vector<Case> cases{
        {"name it with " + optionRef("time-columns") + " and " + optionRef("time-pattern"),
         "name it with --time-columns and --time-pattern"},
        {"name it with " + optionRef("delimiter"), "name it with --input-delimiter"},
        {"give " + optionRef("decimal", ","), "give --decimal-comma"},
        {"give " + optionRef("digit-group", ","), "give --digit-group ,"},
        {"name " + optionRef("time-pattern", "ELAPSEDms"), "name --time-pattern ELAPSEDms"},
        {optionRef("skip-lines", "50") + " passes over every line", "--skip-lines 50 passes over every line"},
        {"settle it with " + optionRef("date-format"), "settle it with --date-format"},
        {"give " + optionRef("label-line", "1"), "give --layout (label-line = 1)"},
        {"name the layout with " + optionRef("layout"), "name the layout with --layout"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withFlags(c.message), c.withFlags);
}

TEST(OptionNames, EveryLayoutFieldIsNamedByAFlagOrALayoutLine)
{
    for (LayoutField field : layoutFields) {
        const std::string name = withFlags(optionRef(layoutFieldKey(field)));
        EXPECT_EQ(name.rfind("--", 0), 0u) << name;
        EXPECT_EQ(name.find(optionRefMark), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace korvane
