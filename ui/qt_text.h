#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace korvane {

// The engine's 8-bit text (labels, paths, log lines) as window text, widened
// in the system's code page.
inline QString toQt(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// Window text as the engine's 8-bit text.
inline std::string toLocal(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

}  // namespace korvane
