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

std::string optionName(std::string_view key)
{
    for (LayoutField field : layoutFields)
        if (layoutFieldKey(field) == key && !flagOf(field).empty())
            return std::string(flagOf(field));
    if (key == "date-format")
        return "--date-format";
    if (key == "layout")
        return "--layout";
    if (key == "all-labels")
        return "--all-labels";
    return "--layout (" + std::string(key) + " = ...)";
}

std::string withFlags(std::string_view text)
{
    return nameOptions(text, optionName);
}

}  // namespace korvane
