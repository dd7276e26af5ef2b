#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace korvane::test {

// Renders a widget to a PNG in the test build folder, for review of its look.
inline void render(QWidget& w, const char* name)
{
    w.show();
    QCoreApplication::processEvents();
    const QString path = QStringLiteral(KORVANE_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    ASSERT_TRUE(w.grab().save(path)) << name;
}

}  // namespace korvane::test
