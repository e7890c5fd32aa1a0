/*
 * Checks the system facts that the platform layer reports: device family, packed versions,
 * architecture and hardware names. Version parsing is driven by a table of strings and expected
 * 64-bit values, while the hardware names are read both from the running machine and from a
 * temporary folder that stands in for its DMI files. The last test points the process at a bus
 * that does not exist and expects a display request to fail quietly.
 */
#include "platform/sysinfo/DisplayRequest.h"
#include "platform/sysinfo/SystemInfo.h"
#include "tests/helpers/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Platform::DisplayRequest;
using Corvane::Platform::SystemInfo;

namespace {

// A failed open marks the test as failed but returns only from this helper, not from its caller.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestSystemInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void familyIsDesktopUnlessForced()
    {
        QCOMPARE(SystemInfo::deviceFamily(), QStringLiteral("Windows.Desktop"));
        QCOMPARE(SystemInfo::deviceFamily(QStringLiteral("Windows.Mobile")), QStringLiteral("Windows.Mobile"));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("packed");
        // Four 16-bit fields are packed with the first on top: 6, 1, 0 and 18 go to bits 48, 32,
        // 16 and 0. The text after the last number adds nothing.
        QTest::newRow("debian kernel") << "6.1.0-18-amd64" << ((6ull << 48) | (1ull << 32) | 18ull);
        QTest::newRow("three parts") << "10.0.123" << ((10ull << 48) | (123ull << 16));
        // 99999 does not fit in 16 bits and is held at 65535; plain truncation would give 34463.
        QTest::newRow("field too large") << "1.99999" << ((1ull << 48) | (0xFFFFull << 32));
        QTest::newRow("no number") << "" << 0ull;
    }

    void versions()
    {
        QFETCH(QString, text);
        QFETCH(quint64, packed);
        QCOMPARE(SystemInfo::pack(SystemInfo::parseVersion(text)), packed);
    }

    void runningSystemValuesAreSane()
    {
        QVERIFY(SystemInfo::osVersion() >> 48 >= 3); // a 3.x kernel at least
        QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
        // The missing fourth part is filled with zero.
        QCOMPARE(SystemInfo::appVersion(), (SystemInfo::Version{2, 5, 1, 0}));
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(SystemInfo::architecture(), QStringLiteral("X64"));
        // Without a folder argument the values depend on the machine, so only their presence can
        // be checked.
        QVERIFY(!SystemInfo::manufacturer().isEmpty());
        QVERIFY(!SystemInfo::model().isEmpty());
    }

    void dmiValuesAndFallbacks()
    {
        QTemporaryDir dmi;
        QCOMPARE(SystemInfo::manufacturer(dmi.path()), QStringLiteral("Unknown"));
        // This filler text must not count as a vendor, so the lookup moves on to board_vendor. The
        // trailing newlines must be trimmed as well.
        writeFile(dmi.filePath("sys_vendor"), "To be filled by O.E.M.\n");
        writeFile(dmi.filePath("board_vendor"), "Board Maker\n");
        writeFile(dmi.filePath("product_name"), "ThinkBox X1\n");
        QCOMPARE(SystemInfo::manufacturer(dmi.path()), QStringLiteral("Board Maker"));
        QCOMPARE(SystemInfo::model(dmi.path()), QStringLiteral("ThinkBox X1"));
    }

    void displayRequestWithoutSessionBusIsANoOp()
    {
        // This process never had a session bus: nothing to inhibit, nothing breaks.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        DisplayRequest request;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Display request"));
        QVERIFY(!request.requestActive());
        QVERIFY(!request.isActive());
        QVERIFY(!request.requestRelease());
    }
};

CORVANE_TEST_MAIN(TestSystemInfo)
#include "tst_SystemInfo.moc"
