#include "cli/option_names.h"

#include "core/option_ref.h"

namespace korvane {

std::string_view flagOf(LayoutField field) noexcept
{
    switch (field) {
    case LayoutField::encoding:
        return "--encoding";
    case LayoutField::skipLines:
        return "--skip-lines";
    case LayoutField::delimiter:
        return "--input-delimiter";
    case LayoutField::fixedColumns:
        return "";
    case LayoutField::decimal:
        return "--decimal-comma";
    case LayoutField::digitGroup:
        return "--digit-group";
    case LayoutField::timeColumns:
        return "--time-columns";
    case LayoutField::timePattern:
        return "--time-pattern";
    case LayoutField::timeStart:
        return "--time-start";
    case LayoutField::zone:
        return "";
    case LayoutField::clock:
        return "--clock";
    }
    return "";
}

std::string optionName(OptionName option)
{
    const std::string value(option.value);
    if (option.key == "decimal")
        return value == "." ? "no --decimal-comma" : "--decimal-comma";
    for (LayoutField field : layoutFields)
        if (layoutFieldKey(field) == option.key && !flagOf(field).empty())
            return std::string(flagOf(field)) + (value.empty() ? "" : " " + value);
    if (option.key == "date-format")
        return "--date-format" + (value.empty() ? "" : " " + value);
    if (option.key == "layout")
        return "--layout";
    if (option.key == "all-labels")
        return "--all-labels";
    return "--layout (" + std::string(option.key) + " = " + (value.empty() ? "..." : value) + ")";
}

std::string withFlags(std::string_view text)
{
    return nameOptions(text, optionName);
}

}  // namespace korvane
