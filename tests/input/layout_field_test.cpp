#include "input/layout/layout_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/fields/field_splitter.h"

namespace korvane {
namespace {

// One value's text for a field, and whether the field takes it.
struct FieldCase {
    LayoutField field;
    std::string text;
    bool taken;
};

// Every field reads its text by one rule, the strictest of the options, the
// dialog's boxes and layout files before them: a delimiter is never a digit,
// a column is named once, a line count stays within its range.
TEST(LayoutFields, TakeTheirValuesAndRefuseTheRest)
{
    const std::vector<FieldCase> cases{
        {LayoutField::encoding, "utf-8", true},
        {LayoutField::encoding, "Windows-1252", true},
        {LayoutField::encoding, "utf-16", true},
        {LayoutField::encoding, "ebcdic", false},
        {LayoutField::skipLines, "0", true},
        {LayoutField::skipLines, "1000000", true},
        {LayoutField::skipLines, "1000001", false},
        {LayoutField::skipLines, "-1", false},
        {LayoutField::skipLines, "+1", false},
        {LayoutField::skipLines, "1e3", false},
        {LayoutField::skipLines, "99999999999", false},
        {LayoutField::delimiter, ";", true},
        {LayoutField::delimiter, "tab", true},
        {LayoutField::delimiter, "\\t", true},
        {LayoutField::delimiter, "space", true},
        {LayoutField::delimiter, "|", true},
        {LayoutField::delimiter, "5", false},
        {LayoutField::delimiter, "\"", false},
        {LayoutField::delimiter, ";;", false},
        {LayoutField::delimiter, "", false},
        {LayoutField::delimiter, std::string(1, '\0'), false},
        {LayoutField::decimal, ",", true},
        {LayoutField::decimal, ";", false},
        {LayoutField::digitGroup, "'", true},
        {LayoutField::digitGroup, "none", true},
        {LayoutField::digitGroup, "_", false},
        {LayoutField::timeColumns, "1", true},
        {LayoutField::timeColumns, "3,2", true},
        {LayoutField::timeColumns, "4095", true},
        {LayoutField::timeColumns, "4096", false},
        {LayoutField::timeColumns, "0", false},
        {LayoutField::timeColumns, "1,1", false},
        {LayoutField::timeColumns, "1,", false},
        {LayoutField::timeColumns, "1;2", false},
        {LayoutField::timeColumns, "1,2147483647", false},
        {LayoutField::timePattern, "DD.MM.YYYY|hh:mm:ss", true},
        {LayoutField::timePattern, "hh:mm", false},
        {LayoutField::timeStart, "2021-03-14 11:05:30.25", true},
        {LayoutField::timeStart, "2021-02-30 11:05:30", false},
        {LayoutField::zone, "+01:00", true},
        {LayoutField::zone, "in-timestamp", true},
        {LayoutField::zone, "+19:00", false},
        {LayoutField::zone, "Berlin", false},
        {LayoutField::clock, "-00:02:30", true},
        {LayoutField::clock, "Europe/Berlin", true},
        {LayoutField::clock, "Mars/Olympus", false},
    };
    for (const FieldCase& c : cases) {
        LayoutChoice choice;
        const std::optional<LayoutFieldRefusal> refusal = setLayoutField(choice, c.field, c.text);
        EXPECT_EQ(!refusal, c.taken) << layoutFieldKey(c.field) << " " << c.text;
        if (refusal) {
            EXPECT_EQ(refusal->field, c.field);
            EXPECT_EQ(refusal->message().substr(0, layoutFieldValues(c.field).size()), layoutFieldValues(c.field));
        }
    }
}

// What a field writes of a layout, it reads back as the same value.
TEST(LayoutFields, ReadBackWhatTheyWrite)
{
    FileLayout layout;
    layout.encoding = TextEncoding::latin1;
    layout.labelLine = 4;
    layout.dataLine = 6;
    layout.delimiter = whitespaceDelimiter;
    layout.decimalMark = ',';
    layout.digitGroup = DigitGroup::point;
    layout.timeColumns = {2, 1};
    layout.timePattern = TimePattern::parse("hh:mm:ss|DD.MM.YYYY").pattern;
    layout.timeStart = parseTimeStart("2021-03-14 11:05:30.25");
    layout.zone = {ZoneRule::fixedOffset, -5400};
    const ClockCorrection clock = ClockCorrection::shiftedBy(std::chrono::seconds(-150));

    LayoutChoice choice;
    for (LayoutField field : layoutFields) {
        const std::string text = layoutFieldText(layout, clock, field);
        EXPECT_FALSE(setLayoutField(choice, field, text)) << layoutFieldKey(field) << " " << text;
    }
    const LayoutHints& hints = choice.hints;
    EXPECT_EQ(hints.encoding, TextEncoding::latin1);
    EXPECT_EQ(hints.skipLines, 3);
    EXPECT_EQ(hints.delimiter, whitespaceDelimiter);
    // The group mark, given after the decimal mark, is the point: both stay.
    EXPECT_EQ(hints.decimalMark, ',');
    EXPECT_EQ(hints.digitGroup, DigitGroup::point);
    EXPECT_EQ(hints.timeColumns, (std::vector<int>{2, 1}));
    EXPECT_EQ(hints.timePattern->text(), "hh:mm:ss|DD.MM.YYYY");
    EXPECT_EQ(timeStartText(*hints.timeStart), "2021-03-14 11:05:30.25");
    EXPECT_EQ(choice.zone, layout.zone);
    EXPECT_EQ(clockCorrectionText(*choice.clock), "-00:02:30");
}

// A comma or a point as the group mark and as the decimal mark cannot both
// hold: the later one settles it.
TEST(LayoutFields, TheLaterOfTwoEqualMarksSettlesIt)
{
    LayoutChoice choice;
    ASSERT_FALSE(setLayoutField(choice, LayoutField::decimal, ","));
    ASSERT_FALSE(setLayoutField(choice, LayoutField::digitGroup, ","));
    EXPECT_FALSE(choice.hints.decimalMark);
    EXPECT_EQ(choice.hints.digitGroup, DigitGroup::comma);
    ASSERT_FALSE(setLayoutField(choice, LayoutField::decimal, ","));
    EXPECT_EQ(choice.hints.decimalMark, ',');
    EXPECT_FALSE(choice.hints.digitGroup);
}

}  // namespace
}  // namespace korvane
