#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>

// Widget tests need a QApplication; the offscreen platform lets them run
// without a display, in CI as on a developer's machine. Its screen is the
// smallest the program is made for, 1280x720 at 96 dpi, so windows are
// measured and fitted as on such a desktop.
int main(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = QDir::temp().filePath(
            QStringLiteral("kx-test-screen-%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens":[{"name":"kx","x":0,"y":0,"width":1280,"height":720,)"
                       R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
            file.close();
            platform = "offscreen:configfile=" + QFile::encodeName(config);
        } else {
            platform = "offscreen";
        }
    }
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (platform.startsWith("offscreen:configfile="))
        QFile::remove(QFile::decodeName(platform.mid(int(qstrlen("offscreen:configfile=")))));
    return result;
}
