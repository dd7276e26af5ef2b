#include "ui/column_heading.h"

#include "ui/qt_text.h"

namespace korvane {

QString columnHeading(const std::vector<std::string>& labels, const std::vector<std::string>& units, std::size_t column)
{
    QString heading = column < labels.size() ? toQt(labels[column]) : QString();
    if (column >= units.size() || units[column].empty())
        return heading;
    const QString unit = toQt(units[column]);
    // A unit taken from the label itself ("Temp [°C]", "Flow (l/s)") is shown once.
    if (heading.contains(QLatin1Char('[') + unit + QLatin1Char(']')) ||
        heading.contains(QLatin1Char('(') + unit + QLatin1Char(')')))
        return heading;
    return heading + QStringLiteral(" [") + unit + QLatin1Char(']');
}

}  // namespace korvane
