#include "output/output_template.h"

namespace korvane {

TemplateLabels parseOutputTemplateLine(std::string_view)
{
    return {};
}

TemplateResult setOutputTemplate(TimeSeriesTable&, std::string_view, SettingsProvider&, MessageLog& log, Question&)
{
    log.appendAndSelect("Error opening CSV file");
    return TemplateResult::failed;
}

} // namespace korvane
