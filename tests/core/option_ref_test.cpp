#include "core/option_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

std::string named(std::string_view text)
{
    return nameOptions(text, [](OptionName option) {
        return "<" + std::string(option.key) + (option.value.empty() ? "" : "|" + std::string(option.value)) + ">";
    });
}

TEST(OptionRef, EachReferenceIsNamedInTheFrontEndsWords)
{
    struct Case {
        std::string text;
        std::string named;
    };
    const std::string mark(1, optionRefMark);
    const std::vector<Case> cases{
        {"no reference here", "no reference here"},
        {"name it with " + optionRef("time-columns") + " and " + optionRef("time-pattern"),
         "name it with <time-columns> and <time-pattern>"},
        {"give " + optionRef("digit-group", ","), "give <digit-group|,>"},
        {optionRef("label-line", "3") + " at the start", "<label-line|3> at the start"},
        // A mark of the file's own text without a partner stands as it is.
        {"a lone " + mark + " mark", "a lone " + mark + " mark"},
        // Between two marks of the file's text stands no key: both stay.
        {"label " + mark + "Temp 1" + mark + " read", "label " + mark + "Temp 1" + mark + " read"},
        {mark + "A" + mark + optionRef("layout"), mark + "A" + mark + "<layout>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(c.text), c.named) << c.named;
}

TEST(OptionRef, AKeyedLogWritesTheOptionAsLayoutTextDoes)
{
    EXPECT_EQ(keyedOptions("check " + optionRef("skip-lines") + " or give " + optionRef("digit-group", ".")),
              "check skip-lines or give digit-group = .");
}

}  // namespace
}  // namespace korvane
