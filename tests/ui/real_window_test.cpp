#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// The environment of this test without anything that names a display.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

quint32 bigEndian(const QByteArray& bytes, int field)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 4 * field;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// An X window dump of a 24-bit screen (xwd's ZPixmap, least significant
// byte first) as an image: pixels of 32 bits, or of 24 bits packed on
// padded lines, as the visual the server picked has them.
QImage fromXwd(const QByteArray& dump)
{
    if (dump.size() < 100)
        return {};
    const quint32 headerSize = bigEndian(dump, 0);
    const quint32 byteOrder = bigEndian(dump, 7);
    const quint32 bitsPerPixel = bigEndian(dump, 11);
    const quint32 bytesPerLine = bigEndian(dump, 12);
    const auto width = static_cast<int>(bigEndian(dump, 4));
    const auto height = static_cast<int>(bigEndian(dump, 5));
    const quint32 colours = bigEndian(dump, 19);
    const qsizetype start = static_cast<qsizetype>(headerSize + 12 * colours);
    if (width <= 0 || height <= 0 || byteOrder != 0 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        bytesPerLine < bitsPerPixel / 8 * static_cast<quint32>(width) ||
        dump.size() < start + qsizetype(bytesPerLine) * height)
        return {};
    QImage image(reinterpret_cast<const uchar*>(dump.constData() + start), width, height,
                 static_cast<qsizetype>(bytesPerLine),
                 bitsPerPixel == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    return image.copy();
}

TEST(RealProgram, WithoutADisplayItSaysSoInOneLineAndEnds)
{
    QProcess korvane;
    korvane.setProcessEnvironment(withoutDisplay());
    korvane.start(QStringLiteral(KORVANE_PROGRAM), {});
    ASSERT_TRUE(korvane.waitForFinished(30000));
    EXPECT_EQ(korvane.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(korvane.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("korvane-cli")) << said.toStdString();
}

// The real program on a virtual X server at twice the scale, reading the
// example loggers named on its command line: its window appears, fits the
// 1920x1080 screen, and is drawn.
TEST(RealProgram, ItsWindowAppearsOnAVirtualXServer)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xwd = QStandardPaths::findExecutable("xwd");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (xvfb.isEmpty() || xwd.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "Xvfb, xwd and xwininfo are needed (packages xvfb, x11-apps, x11-utils)";

    // The server picks a display number no other server uses and writes it
    // on its standard output once it accepts connections.
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-cc", "4", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray announced;
    QElapsedTimer timer;
    timer.start();
    while (!announced.contains('\n') && timer.elapsed() < 60000 && server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        announced += server.readAllStandardOutput();
    }
    ASSERT_TRUE(announced.contains('\n')) << "Xvfb did not start: " << server.readAllStandardError().toStdString();
    const QString display = QStringLiteral(":") + QString::fromLatin1(announced.trimmed());

    QProcessEnvironment env = withoutDisplay();
    env.insert("DISPLAY", display);
    env.insert("QT_SCALE_FACTOR", "2");
    // What the program says goes to a file: a pipe nobody drains could
    // hold it up, and the file says why when no window appears.
    QTemporaryFile said;
    ASSERT_TRUE(said.open());
    QProcess korvane;
    korvane.setProcessEnvironment(env);
    korvane.setProcessChannelMode(QProcess::MergedChannels);
    korvane.setStandardOutputFile(said.fileName());
    const QString examples = QStringLiteral(KORVANE_EXAMPLES);
    korvane.start(QStringLiteral(KORVANE_PROGRAM),
                  {examples + "/boiler-room.csv", examples + "/roof-station.csv", examples + "/valve-controller.csv"});
    ASSERT_TRUE(korvane.waitForStarted(10000));

    // The wait is long because a loaded machine running a sanitizer build
    // may take long to start; a window that appears ends it at once.
    QString info;
    timer.restart();
    while (timer.elapsed() < 120000 && korvane.state() == QProcess::Running) {
        QProcess query;
        query.start(xwininfo, {"-display", display, "-name", "Brimholt: Korvane v1.4"});
        query.waitForFinished(10000);
        info = QString::fromLocal8Bit(query.readAllStandardOutput());
        if (query.exitCode() == 0 && info.contains("IsViewable"))
            break;
        QThread::msleep(200);
    }
    const bool ran = korvane.state() == QProcess::Running;
    QThread::msleep(1500);  // the files named are read and the window painted
    QProcess dump;
    dump.start(xwd, {"-display", display, "-root", "-silent"});
    dump.waitForFinished(30000);
    const QByteArray dumped = dump.readAllStandardOutput();
    const QImage screen = fromXwd(dumped);
    korvane.kill();
    korvane.waitForFinished(10000);
    server.terminate();
    server.waitForFinished(10000);

    ASSERT_TRUE(info.contains("IsViewable"))
        << "no window appeared after " << timer.elapsed() << " ms; the program "
        << (ran ? "was still running" : "had ended") << " and said: " << said.readAll().toStdString();
    auto value = [&info](const char* key) {
        const auto match = QRegularExpression(QString::fromLatin1(key) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const QRect window(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(window)) << info.toStdString();
    ASSERT_FALSE(screen.isNull()) << "xwd wrote " << dumped.size()
                                  << " bytes: " << dump.readAllStandardError().toStdString();
    ASSERT_TRUE(screen.save(QStringLiteral(KORVANE_SCREENSHOT_DIR "/real_window_xvfb.png")));
    // Drawn: the window holds more than one colour.
    const QImage shown = screen.copy(window);
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

}  // namespace
}  // namespace korvane
