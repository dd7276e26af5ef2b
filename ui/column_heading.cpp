#include "ui/column_heading.h"

#include "ui/qt_text.h"

namespace korvane {

QString columnHeading(const std::vector<std::string>& labels, const std::vector<std::string>& units, std::size_t column)
{
    QString heading = column < labels.size() ? toQt(labels[column]) : QString();
    if (column < units.size() && !units[column].empty())
        heading += QStringLiteral(" [") + toQt(units[column]) + QLatin1Char(']');
    return heading;
}

}  // namespace korvane
