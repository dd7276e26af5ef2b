#include "ui/option_captions.h"

#include "core/option_ref.h"

namespace korvane {

const FieldCaption fieldCaptions[11] = {
    {LayoutField::encoding, "encoding",
     "&Encoding:", "How the file's bytes are text: utf-8, utf-8-bom, latin1, utf-16le or utf-16be"},
    {LayoutField::skipLines, "skipLines", "Lines &before the labels:",
     "How many lines of preamble come before the label row (or before the data where there is none)"},
    {LayoutField::delimiter, "delimiter",
     "&Delimiter:", "The character between the fields: one character, tab or space"},
    {LayoutField::fixedColumns, "fixedColumns", "Fi&xed columns:",
     "Whitespace-aligned columns: the characters each column stands on, counted from 1, such as 1-10,12-19; a "
     "blank stretch under a column is an absent reading. Empty: the fields are split at runs of white space"},
    {LayoutField::decimal, "decimal",
     "Decimal &mark:", "The mark between the whole and the fraction of a number: . or ,"},
    {LayoutField::digitGroup, "digitGroup", "Digit &group mark:",
     "The mark between groups of three digits of a number's whole part (1.234,5): none, \",\", \".\", space or '"},
    {LayoutField::timeColumns, "timeColumns", "&Timestamp columns:",
     "The columns (from 1) that hold the timestamp, in the order the pattern reads them: 1 or 1,2"},
    {LayoutField::timePattern, "timePattern",
     "Timestamp &pattern:", "How the timestamp is written, such as DD.MM.YYYY|hh:mm:ss (| between columns)"},
    {LayoutField::timeStart, "timeStart", "Relative times &start:",
     "Where times counted in seconds (pattern ELAPSED) start, local time: YYYY-MM-DD hh:mm:ss[.f]"},
    {LayoutField::zone, "zone",
     "&Zone:", "Where the times stand: wall-clock, in-timestamp, or an offset from UTC such as +01:00"},
    {LayoutField::clock, "clock", "&Clock correction:",
     "How the logger's clock differed: none, a shift such as -00:02:30, standard (no daylight saving) or a zone name"},
};

const FieldCaption& captionOf(LayoutField field)
{
    for (const FieldCaption& caption : fieldCaptions)
        if (caption.field == field)
            return caption;
    return fieldCaptions[0];
}

namespace {

// A caption as a message quotes it: without its shortcut's & and its colon.
std::string plainCaption(const char* caption)
{
    std::string text;
    for (const char* c = caption; *c != '\0'; ++c)
        if (*c != '&')
            text += *c;
    if (!text.empty() && text.back() == ':')
        text.pop_back();
    return text;
}

}  // namespace

std::string windowOptionName(OptionName option)
{
    std::string name;
    for (const FieldCaption& caption : fieldCaptions)
        if (layoutFieldKey(caption.field) == option.key) {
            name = '"';
            name += plainCaption(caption.caption);
            name += "\" in File Layout…";
            if (!option.value.empty())
                name.append(" set to ").append(option.value);
            return name;
        }
    if (option.key == "date-format")
        return option.value.empty() ? std::string("the date format box") : "date format " + std::string(option.value);
    if (option.key == "layout")
        return "Load Layout… in File Layout…";
    name = "the layout's ";
    name += option.key;
    if (!option.value.empty())
        name.append(" = ").append(option.value);
    name += " (Save Layout…, then Load Layout…)";
    return name;
}

std::string withWindowNames(std::string_view text)
{
    return nameOptions(text, windowOptionName);
}

}  // namespace korvane
