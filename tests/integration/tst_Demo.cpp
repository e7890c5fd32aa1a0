/*
 * Runs the demo program in a throwaway home, once for each choice of output folder, and checks
 * what is left when it has quit. While the demo runs, its child processes are collected from
 * /proc, since their parent link is lost once it has ended. Afterwards each collected process must
 * be gone, the settings file written beforehand must be unchanged, and the folder named in the
 * demo's output must exist.
 */
#include "tests/helpers/TestMain.h"
#include "tests/integration/AppChildEnvironment.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The processes whose parent is pid, from /proc.
QSet<qint64> childrenOf(qint64 pid)
{
    // A snapshot of direct children only. Entries that aren't numbers are no processes, and one
    // that ends between the listing and the open is passed over.
    QSet<qint64> children;
    const auto entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // For "812 (my app) S 700 ..." the split text starts at "S", so field 0 is the state and
        // field 1 the parent, 700. The last closing bracket counts, as the name may hold one too.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children.insert(candidate);
    }
    return children;
}

// Signal 0 delivers nothing and only asks whether the process exists. Any error but ESRCH, such as
// a lack of permission, still means that it does.
bool alive(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!Corvane::Tests::IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
    }

    // The demo runs the app against its peers and quits after the first frame: its peers end
    // with it, the user's settings keep none of its servers, the folder it names exists.
    void peersEndAndTheUsersSettingsStayClean_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("the default folder in the music library") << false;
        QTest::newRow("a folder given with --out") << true;
    }
    void peersEndAndTheUsersSettingsStayClean()
    {
        QFETCH(bool, ownFolder);
        QTemporaryDir home;
        const QString userSettings = home.path() + QStringLiteral("/.config/Corvane/LocalSettings.ini");
        QVERIFY(QDir().mkpath(QFileInfo(userSettings).path()));
        const QByteArray settingsBefore = "[General]\nAppThemeStyle=Dark\nLayoutStyle=List\n";
        {
            // The inner block closes the file, so its bytes are on disk before the demo starts.
            QFile file(userSettings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settingsBefore);
        }
        QProcess demo;
        demo.setProcessEnvironment(Corvane::Tests::appChildEnvironment(home.path()));
        QStringList arguments{QStringLiteral("--quit-after-first-frame")};
        const QString own = home.path() + QStringLiteral("/Demo Out");
        if (ownFolder)
            arguments << QStringLiteral("--out") << own;
        demo.start(QStringLiteral(CORVANE_DEMO_BINARY), arguments);
        QVERIFY(demo.waitForStarted());

        QSet<qint64> peers;
        // The wait is also the polling interval: about every 50 ms the children of that moment
        // join the set. One that starts and ends between two polls is not seen.
        while (!demo.waitForFinished(50))
            peers.unite(childrenOf(demo.processId()));
        QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
        const QString printed = QString::fromUtf8(demo.readAllStandardOutput());
        QVERIFY2(demo.exitCode() == 0, qPrintable(QStringLiteral("exit %1: ").arg(demo.exitCode()) + printed
                                                  + QString::fromUtf8(demo.readAllStandardError().right(3000))));
        // Without this check an empty set would let the loop below pass without testing anything.
        QVERIFY2(peers.size() >= 2,
                 qPrintable(QStringLiteral("peers seen: %1").arg(peers.size()))); // icecast2 and ezstream
        // A peer may take a moment to disappear after the demo has ended, so each is asked for
        // again until it is gone.
        for (const qint64 pid : std::as_const(peers))
            QTRY_VERIFY2(!alive(pid), qPrintable(QStringLiteral("peer %1 still runs").arg(pid)));

        QCOMPARE(readFile(userSettings), settingsBefore);
        // A missing file reads as empty and passes too: what counts is that neither folder name
        // was stored.
        const QByteArray folderAccess = readFile(home.path() + QStringLiteral("/.config/Corvane/FolderAccess.ini"));
        QVERIFY(!folderAccess.contains("Corvane Demo") && !folderAccess.contains("Demo Out"));

        const auto folder = QRegularExpression(QStringLiteral("^corvane-demo: recordings go to (.+)$"),
                                               QRegularExpression::MultilineOption)
                                .match(printed);
        QVERIFY2(folder.hasMatch(), qPrintable(printed));
        // The path after the fixed words must match exactly, in the default place or as given with
        // --out.
        QCOMPARE(folder.captured(1), ownFolder ? own : home.path() + QStringLiteral("/Music/Corvane Demo"));
        QVERIFY(QFileInfo(folder.captured(1)).isDir());
    }
};

CORVANE_TEST_MAIN(TestDemo)
#include "tst_Demo.moc"
