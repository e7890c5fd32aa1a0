/*
 * Checks a settings store that answers reads from memory and saves to an INI file in the
 * background, and a folder access list kept in a file as well. A second container on the same path
 * plays the next run or another writer; a QLockFile on the path plus ".lock" holds saving back
 * while a test looks at memory. flush() or the container's end must come before a test looks at
 * the file. The helpers then compare file and memory as maps of text, and count how often the file
 * was replaced.
 */
#include "platform/storage/FutureAccessList.h"
#include "platform/storage/SettingsContainer.h"
#include "platform/storage/StorageError.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using Corvane::Platform::FutureAccessList;
using Corvane::Platform::SettingsContainer;

namespace {

// The file as the next process reads it: parsed from a copy, which no cache of Qt's in this
// process can answer for.
QMap<QString, QString> readBack(const QString& path)
{
    // Gives each copy a name not used before, since QSettings objects in one process share parsed
    // data for the same file name.
    static int copies = 0;
    const QString copy = path + QStringLiteral(".read-back-%1").arg(++copies);
    QMap<QString, QString> values;
    // Without a file to copy the map is empty, so a test that expects keys fails in its
    // comparison.
    if (!QFile::copy(path, copy))
        return values;
    {
        // The inner scope ends this object before the copy is removed.
        const QSettings settings(copy, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        for (const QString& key : keys)
            values.insert(key, settings.value(key).toString());
    }
    QFile::remove(copy);
    return values;
}

// Builds the same kind of map as readBack(), so that the two can be compared directly. Values are
// taken as text, since an INI file holds the number 3 and the text "3" alike.
QMap<QString, QString> inMemory(const SettingsContainer& settings)
{
    QMap<QString, QString> values;
    const QStringList keys = settings.keys();
    for (const QString& key : keys)
        values.insert(key, settings.text(key));
    return values;
}

// Returns the permission bits, or 0 if the file cannot be examined, which no test here takes for
// the expected 0600.
unsigned modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// Another process adds a line to the file, as a hand edit does.
bool anotherProcessAppends(const QString& path, const QString& line)
{
    // Path and line are passed as arguments, "$1" and "$2", so the shell does not interpret what
    // is in them; the "sh" after the script fills "$0". The redirection appends in place and pays
    // no heed to the lock file. execute() returns after the shell has ended, so the line is in the
    // file by then.
    return QProcess::execute(QStringLiteral("sh"),
                             {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$2\" >> \"$1\""),
                              QStringLiteral("sh"), path, line})
        == 0;
}

// Counts the times a new version of the file is put in place: each write replaces it.
class FileReplacements {
public:
    // Watches the folder rather than the file, because a watch on the file would stay with the old
    // inode once another file is moved over it. Only events after construction are counted, so
    // tests flush their preparations first.
    explicit FileReplacements(const QString& path)
        : m_name(QFile::encodeName(QFileInfo(path).fileName())), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO);
    }
    ~FileReplacements() { ::close(m_fd); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Takes the queued events and returns the total since construction, not since the last call.
    int count()
    {
        // The kernel writes whole inotify_event records into the buffer, so it has to be aligned
        // for them.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            // The descriptor does not block: once the queue is empty, read() returns -1 and the
            // count is complete.
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                return m_count;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                // A name is present only if len is above 0. Events for other names in the folder,
                // such as the lock file, are passed over.
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                // Records vary in size: the name follows the fixed part and len includes its
                // padding, so the next record starts after both.
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    // The bare file name, as events in a watched folder carry no path.
    QByteArray m_name;
    int m_fd;
    int m_count = 0;
};

} // namespace

class TestSettingsContainer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nullRemovesEmptyStaysAndEverythingPersists()
    {
        QTemporaryDir dir;
        // The test does not create the "config" folder, so saving has to.
        const QString path = dir.filePath(QStringLiteral("config/LocalSettings.ini"));
        {
            // There is no flush() in this scope; what the reopened container finds was written by
            // the end of this one.
            SettingsContainer settings(path);
            settings.setText(QStringLiteral("UserUid"), QStringLiteral("abc"));
            // An empty text is a value and stays, whereas the null QString given for "Gone" below
            // removes the key.
            settings.setText(QStringLiteral("PartnerId"), QStringLiteral(""));
            settings.setValue(QStringLiteral("IsSignedin"), true);
            settings.setText(QStringLiteral("Gone"), QStringLiteral("x"));
            settings.setText(QStringLiteral("Gone"), QString());
        }
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // Settings are private to the user: read and write for the owner, nothing for others.
        QCOMPARE(status.st_mode & 0777, 0600u);

        SettingsContainer reopened(path);
        QCOMPARE(reopened.text(QStringLiteral("UserUid")), QStringLiteral("abc"));
        QVERIFY(reopened.contains(QStringLiteral("PartnerId")));
        // Null is how text() reports a missing key, so a stored empty text has to come back empty
        // but not null.
        QVERIFY(!reopened.text(QStringLiteral("PartnerId")).isNull());
        QVERIFY(reopened.text(QStringLiteral("PartnerId")).isEmpty());
        QVERIFY(reopened.value(QStringLiteral("IsSignedin")).toBool());
        QVERIFY(!reopened.contains(QStringLiteral("Gone")));
        QVERIFY(reopened.text(QStringLiteral("Gone")).isNull());
        // take() hands out the value and removes the key in one step.
        QCOMPARE(reopened.take(QStringLiteral("UserUid")).toString(), QStringLiteral("abc"));
        QVERIFY(!reopened.contains(QStringLiteral("UserUid")));
    }

    void valuesReadTheSameNowAsInTheNextRun_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("number") << QVariant(42);
        // Outer spaces, commas, semicolons and equals signs all have a meaning in an INI file, so
        // this text is lost or cut unless it is quoted.
        QTest::newRow("text with spaces and separators") << QVariant(QStringLiteral(" a, b; c=d "));
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("x"), QStringLiteral("y")});
    }

    void valuesReadTheSameNowAsInTheNextRun()
    {
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setValue(QStringLiteral("Key"), stored);
        QVERIFY(settings.flush());
        const SettingsContainer nextRun(path);
        // Both containers are compared with each other, not with the stored value: a flag may come
        // back from the file as text, and memory must then give that same form at once.
        QCOMPARE(settings.value(QStringLiteral("Key")), nextRun.value(QStringLiteral("Key")));
        QCOMPARE(settings.text(QStringLiteral("Key")), nextRun.text(QStringLiteral("Key")));
        // Slashes around a key do not make it another key.
        QCOMPARE(settings.value(QStringLiteral("/Key/")), nextRun.value(QStringLiteral("Key")));
    }

    void writesKeepKeysThatAnotherWriterAdded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer first(path);
        // Both containers open before there is any file, so neither knows the key the other is
        // going to add.
        SettingsContainer second(path);
        first.setText(QStringLiteral("First"), QStringLiteral("1"));
        QVERIFY(first.flush());
        second.setText(QStringLiteral("Second"), QStringLiteral("2"));
        QVERIFY(second.flush());
        // By now the file holds "Second", which this container has not seen; saving its memory as
        // it stands would drop that key.
        first.setText(QStringLiteral("Third"), QStringLiteral("3"));
        QVERIFY(first.flush());
        QStringList keys = SettingsContainer(path).keys();
        // Sorted, because the order in which keys() lists them is not what is tested.
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
        // The write also brought the other writer's key into memory.
        QCOMPARE(first.text(QStringLiteral("Second")), QStringLiteral("2"));
    }

    // A write of what the file and the container already hold leaves the file as it is; any
    // other write reaches the file, also one that undoes another writer's change.
    void unchangedValuesAreNotWrittenAgain_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("again");
        QTest::addColumn<bool>("otherWriter");
        QTest::addColumn<bool>("written");
        QTest::newRow("the same text") << QVariant(QStringLiteral("ann")) << QVariant(QStringLiteral("ann")) << false
                                       << false;
        QTest::newRow("the same flag") << QVariant(true) << QVariant(true) << false << false;
        QTest::newRow("the same number") << QVariant(42) << QVariant(42) << false << false;
        // An invalid QVariant means removal, and removing what is not there changes nothing.
        QTest::newRow("the removal of a missing key") << QVariant() << QVariant() << false << false;
        QTest::newRow("another text") << QVariant(QStringLiteral("ann")) << QVariant(QStringLiteral("bob")) << false
                                      << true;
        // Text and number have the same form in the file, so this does not count as a change.
        QTest::newRow("the text as a number") << QVariant(QStringLiteral("42")) << QVariant(42) << false << false;
        // Lists are written each time, even when they are equal.
        QTest::newRow("a list, even the same") << QVariant(QStringList{QStringLiteral("x")})
                                               << QVariant(QStringList{QStringLiteral("x")}) << false << true;
        QTest::newRow("a removal") << QVariant(QStringLiteral("ann")) << QVariant() << false << true;
        // Memory still says "ann" while the file says "theirs". A comparison with memory alone
        // would skip the write and leave the other value in place.
        QTest::newRow("the value another writer replaced") << QVariant(QStringLiteral("ann"))
                                                           << QVariant(QStringLiteral("ann")) << true << true;
    }

    void unchangedValuesAreNotWrittenAgain()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, again);
        QFETCH(bool, otherWriter);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        // Makes sure there is a file to examine even in the row that stores no value under "Key",
        // and shows below that an unrelated key survives.
        settings.setText(QStringLiteral("Other"), QStringLiteral("o"));
        settings.setValue(QStringLiteral("Key"), first);
        QVERIFY(settings.flush());
        // The temporary container ends with this statement, and its end saves the value.
        if (otherWriter)
            SettingsContainer(path).setText(QStringLiteral("Key"), QStringLiteral("theirs"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray textBefore = file.readAll();
        file.close();

        settings.setValue(QStringLiteral("Key"), again);
        QVERIFY(settings.flush());

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // A replaced file normally has another inode; the time stamps also reveal a write in
        // place, or a new file that was given the old inode number.
        const bool touched = after.st_ino != before.st_ino || after.st_mtim.tv_sec != before.st_mtim.tv_sec
            || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
        QCOMPARE(touched, written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (!written)
            QCOMPARE(file.readAll(), textBefore);
        const SettingsContainer nextRun(path);
        // After a removal the next run reads a null text, otherwise the text form of the second
        // value.
        QCOMPARE(nextRun.text(QStringLiteral("Key")), again.isValid() ? again.toString() : QString());
        QCOMPARE(settings.text(QStringLiteral("Key")), nextRun.text(QStringLiteral("Key")));
        QCOMPARE(nextRun.text(QStringLiteral("Other")), QStringLiteral("o"));
    }

    // A batch is one write of the file: new keys, changed ones and removals land together, and
    // the keys another writer added meanwhile stay.
    void aBatchIsOneWriteThatKeepsOtherWritersKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setText(QStringLiteral("Changed"), QStringLiteral("old"));
        settings.setText(QStringLiteral("Removed"), QStringLiteral("x"));
        QVERIFY(settings.flush());
        // Added behind the back of the first container, whose memory does not have this key when
        // the batch starts.
        SettingsContainer(path).setText(QStringLiteral("Theirs"), QStringLiteral("t"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        // Covers a new text, a flag, a change and two removals, one by an invalid QVariant and one
        // by a null QString. The last key never existed, so removing it must neither fail nor
        // create it.
        settings.setValues({{QStringLiteral("New"), QStringLiteral("n")},
                            {QStringLiteral("Flag"), true},
                            {QStringLiteral("Changed"), QStringLiteral("new")},
                            {QStringLiteral("Removed"), QVariant()},
                            {QStringLiteral("NeverThere"), QString()}});
        QVERIFY(settings.flush());

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
        const SettingsContainer nextRun(path);
        QStringList keys = nextRun.keys();
        keys.sort();
        // "Removed" is gone, "Theirs" has survived, and "NeverThere" has not appeared.
        QCOMPARE(keys, QStringList({QStringLiteral("Changed"), QStringLiteral("Flag"), QStringLiteral("New"),
                                    QStringLiteral("Theirs")}));
        QCOMPARE(nextRun.text(QStringLiteral("Changed")), QStringLiteral("new"));
        QVERIFY(nextRun.value(QStringLiteral("Flag")).toBool());
        QCOMPARE(settings.text(QStringLiteral("Theirs")), QStringLiteral("t"));
        // Memory matches the file: the same four keys, including the other writer's.
        QCOMPARE(settings.keys().size(), 4);

        // Nothing new in a batch leaves the file as it is.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // "New" already holds this value and "Removed" is already gone, so no entry is a change.
        settings.setValues({{QStringLiteral("New"), QStringLiteral("n")}, {QStringLiteral("Removed"), QVariant()}});
        QVERIFY(settings.flush());
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }

    void everyThreadSeesAWriteOnceItReturned()
    {
        QTemporaryDir dir;
        SettingsContainer settings(dir.filePath(QStringLiteral("LocalSettings.ini")));
        // Set before the readers start, so that a failed conversion to a number counts as a fault
        // from the first read on.
        settings.setText(QStringLiteral("Counter"), QStringLiteral("0"));
        std::atomic<int> confirmed = 0;
        std::atomic<bool> stop = false;
        // The readers only count; the main thread checks the total after they have ended.
        std::atomic<int> faults = 0;
        std::vector<std::thread> readers;
        for (int r = 0; r < 4; ++r) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    // The floor is read before the value. If it is 7, the write of 7 has returned,
                    // so the reader may see 7 or more but never 6.
                    const int floor = confirmed.load();
                    bool ok = false;
                    const int seen = settings.text(QStringLiteral("Counter")).toInt(&ok);
                    if (!ok || seen < floor || (floor > 0 && !settings.contains(QStringLiteral("Steady"))))
                        ++faults;
                }
            });
        }
        for (int i = 1; i <= 40; ++i) {
            settings.setText(QStringLiteral("Counter"), QString::number(i));
            // "Steady" is set before 1 is confirmed, so any reader with a floor above 0 must find
            // it, also while later writes change other keys.
            if (i == 1)
                settings.setText(QStringLiteral("Steady"), QStringLiteral("yes"));
            confirmed = i;
        }
        // Has to come before the joins, as the readers loop until they see it.
        stop = true;
        for (auto& reader : readers)
            reader.join();
        QCOMPARE(faults.load(), 0);
        QCOMPARE(settings.text(QStringLiteral("Counter")), QStringLiteral("40"));
    }

    // A write touches memory only, also while another writer holds the file's lock; what comes
    // while a write is under way goes into the next one; after flush() the file holds all of it,
    // removals included, as memory does.
    void aBurstOfWritesLandsWhole_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("fileHeld");
        QTest::newRow("one thread") << 1 << false;
        QTest::newRow("four threads") << 4 << false;
        // With the lock held, the first write can only wait. Whatever is set meanwhile gathers for
        // the one after it, so hundreds of calls end in two replacements at most.
        QTest::newRow("four threads while another writer holds the file: at most two writes") << 4 << true;
    }

    void aBurstOfWritesLandsWhole()
    {
        QFETCH(int, threads);
        QFETCH(bool, fileHeld);
        constexpr int kWrites = 50;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setText(QStringLiteral("Before"), QStringLiteral("b"));
        QVERIFY(settings.flush());
        // Created after the flush, so the write of "Before" is not counted.
        FileReplacements replacements(path);
        std::atomic<int> finished = 0;
        // Ended after the lock below is given back.
        std::vector<std::jthread> writers;
        QLockFile otherWriter(path + QStringLiteral(".lock"));
        if (fileHeld)
            QVERIFY(otherWriter.lock());
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&settings, &finished, t] {
                // The prefix gives each thread keys of its own, for example "T2/Counter", so their
                // final values do not depend on how the threads interleave.
                const QString own = QStringLiteral("T%1/").arg(t);
                for (int i = 1; i <= kWrites; ++i) {
                    settings.setText(own + QStringLiteral("Counter"), QString::number(i));
                    settings.setValue(own + QStringLiteral("Key%1").arg(i), i);
                    // The one key that all threads fight over.
                    settings.setText(QStringLiteral("Shared"), own + QString::number(i));
                    // Set in round 10 and removed in round 40: whether or not a save falls in
                    // between, the key must be missing from the file at the end.
                    if (i == 10)
                        settings.setText(own + QStringLiteral("Gone"), QStringLiteral("x"));
                    if (i == 40)
                        settings.remove(own + QStringLiteral("Gone"));
                }
                ++finished;
            });
        }
        // The lock is still held here in the last row, so the threads can only finish if setting a
        // value does not wait for the file.
        QTRY_COMPARE_WITH_TIMEOUT(finished.load(), threads, 60000);
        for (int t = 0; t < threads; ++t)
            QCOMPARE(settings.text(QStringLiteral("T%1/Counter").arg(t)), QString::number(kWrites));
        // In the rows that never took the lock this does nothing.
        otherWriter.unlock();

        QVERIFY(settings.flush());
        // With four threads the map must hold 2 + 4 * 51 = 206 entries, with one thread 53.
        const QMap<QString, QString> stored = readBack(path);
        QCOMPARE(stored, inMemory(settings));
        // "Before", "Shared" and per thread its counter and its keys.
        QCOMPARE(stored.size(), 2 + threads * (1 + kWrites));
        for (int t = 0; t < threads; ++t) {
            QCOMPARE(stored.value(QStringLiteral("T%1/Counter").arg(t)), QString::number(kWrites));
            QCOMPARE(stored.value(QStringLiteral("T%1/Key%2").arg(t).arg(kWrites)), QString::number(kWrites));
            QVERIFY(!stored.contains(QStringLiteral("T%1/Gone").arg(t)));
        }
        // Any thread may come last, but its own last value ends in 50, so the text ends in "/50"
        // whoever wins.
        QVERIFY(stored.value(QStringLiteral("Shared")).endsWith(u'/' + QString::number(kWrites)));
        const int written = replacements.count();
        QVERIFY(written >= 1);
        // An upper bound is checked only here, because without the lock the number of writes
        // depends on timing.
        if (fileHeld)
            QVERIFY2(written <= 2, qPrintable(QStringLiteral("%1 writes").arg(written)));
        QCOMPARE(modeOf(path), 0600u);
    }

    // Another process adds a key to the file: the next write here keeps it and reads it into
    // memory, also when that write waited for the file meanwhile; a removal here takes it out.
    void keysOfAnotherProcessAreKept_data()
    {
        QTest::addColumn<bool>("whileOurWriteWaits");
        QTest::addColumn<bool>("thenRemovedHere");
        QTest::newRow("added before our write: kept and read here") << false << false;
        QTest::newRow("added while our write waits for the file: kept and read here") << true << false;
        QTest::newRow("removed here afterwards: gone from the file") << false << true;
    }

    void keysOfAnotherProcessAreKept()
    {
        QFETCH(bool, whileOurWriteWaits);
        QFETCH(bool, thenRemovedHere);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setText(QStringLiteral("Ours"), QStringLiteral("1"));
        QVERIFY(settings.flush());
        {
            // The lock lives in this block and is given back at its end, which lets a waiting
            // write go on.
            QLockFile otherWriter(path + QStringLiteral(".lock"));
            if (whileOurWriteWaits) {
                QVERIFY(otherWriter.lock());
                // This write is pending before the other process adds its line, so the file has to
                // be read once the lock is obtained, not when the value is set.
                settings.setText(QStringLiteral("Later"), QStringLiteral("2"));
            }
            QVERIFY(anotherProcessAppends(path, QStringLiteral("Theirs=t")));
            // Memory does not follow the file by itself; the foreign key arrives with the next
            // write.
            QVERIFY(!settings.contains(QStringLiteral("Theirs")));
        }
        if (!whileOurWriteWaits)
            settings.setText(QStringLiteral("Later"), QStringLiteral("2"));
        QVERIFY(settings.flush());
        const QMap<QString, QString> expected{
            {QStringLiteral("Ours"), QStringLiteral("1")},
            {QStringLiteral("Later"), QStringLiteral("2")},
            {QStringLiteral("Theirs"), QStringLiteral("t")}};
        QCOMPARE(readBack(path), expected);
        QCOMPARE(inMemory(settings), expected);
        if (thenRemovedHere) {
            // The key came from elsewhere but is in memory by now. The removal has to reach the
            // file, and merging must not bring the key back.
            settings.remove(QStringLiteral("Theirs"));
            QVERIFY(settings.flush());
            const QMap<QString, QString> left{{QStringLiteral("Ours"), QStringLiteral("1")},
                                              {QStringLiteral("Later"), QStringLiteral("2")}};
            QCOMPARE(readBack(path), left);
            QCOMPARE(inMemory(settings), left);
        }
    }

    // With nothing to write, flush() leaves the file alone: it returns true also while another
    // writer holds the file, and the file is not replaced.
    void flushWithNothingPendingReturnsAtOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("a container that never wrote") << QString();
        QTest::newRow("after a write that was flushed") << QStringLiteral("flushed");
        QTest::newRow("after a write of what the file holds") << QStringLiteral("same");
    }

    void flushWithNothingPendingReturnsAtOnce()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        {
            // The end of this scope saves the value, so the container below starts with a file
            // that already holds "v".
            SettingsContainer earlier(path);
            earlier.setText(QStringLiteral("Key"), QStringLiteral("v"));
        }
        SettingsContainer settings(path);
        if (!before.isEmpty()) {
            // "same" stores what the file already holds and is not flushed here, so the flush
            // under test meets a write that had nothing to change. "flushed" stores a new value
            // and saves it first.
            settings.setText(QStringLiteral("Key"), before == u"same" ? QStringLiteral("v") : QStringLiteral("w"));
            if (before == u"flushed")
                QVERIFY(settings.flush());
        }
        FileReplacements replacements(path);
        // On a thread of its own, with a generous deadline: a flush that wrote would wait for
        // the lock (given back before the thread is joined).
        std::atomic<bool> done = false;
        std::atomic<bool> flushed = false;
        std::jthread flusher;
        QLockFile otherWriter(path + QStringLiteral(".lock"));
        QVERIFY(otherWriter.lock());
        flusher = std::jthread([&] {
            // The result is stored before done is set, so once the wait below is over the result
            // can be read.
            flushed = settings.flush();
            done = true;
        });
        // The lock is held all through this wait, so a flush that needed the file would not be
        // done in time.
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 60000);
        QVERIFY(flushed.load());
        // Returning true is not enough: the file must not have been replaced either.
        QCOMPARE(replacements.count(), 0);
    }

    // Writes still pending when the container ends reach the file: its end waits for them.
    void theEndOfTheContainerWritesWhatIsPending()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        {
            SettingsContainer settings(path);
            // Declared after the container and so destroyed before it: the lock is released first,
            // and then the container's end can save. In the opposite order the container would end
            // while the lock is still held.
            QLockFile otherWriter(path + QStringLiteral(".lock"));
            QVERIFY(otherWriter.lock());
            settings.setText(QStringLiteral("A"), QStringLiteral("1"));
            settings.setValue(QStringLiteral("B"), true);
            // Takes back a value that is still pending, so "A" must not turn up in the file.
            settings.remove(QStringLiteral("A"));
            settings.setValues({{QStringLiteral("C"), 3}, {QStringLiteral("D"), QStringLiteral("d")}});
        }
        // The flag and the number are compared in their text form, as the file holds them.
        const QMap<QString, QString> expected{{QStringLiteral("B"), QStringLiteral("true")},
                                              {QStringLiteral("C"), QStringLiteral("3")},
                                              {QStringLiteral("D"), QStringLiteral("d")}};
        QCOMPARE(readBack(path), expected);
        QCOMPARE(modeOf(path), 0600u);
    }

    // A file that cannot be written: the failure is logged and flush() says so; memory keeps
    // the value, and the next write that can be done puts it into the file, private.
    void aWriteTheFileCannotTakeIsReportedAndKept()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("config"));
        {
            // A file where the folder should be: not even root can write below it.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = folder + QStringLiteral("/LocalSettings.ini");
        SettingsContainer settings(path);
        // Starts before the first write, so that the message is caught even if saving fails at
        // once.
        Corvane::Tests::DiagnosticCapture capture;
        settings.setText(QStringLiteral("Key"), QStringLiteral("v"));
        QCOMPARE(settings.text(QStringLiteral("Key")), QStringLiteral("v"));
        // Returns false instead of waiting for the folder to become usable.
        QVERIFY(!settings.flush());
        const QStringList lines = capture.lines();
        // The message has to name the file, so that a reader of the log can tell which settings
        // were not saved.
        QVERIFY2(!lines.isEmpty() && lines.first().contains(path) && lines.first().contains(QStringLiteral("not saved")),
                 qPrintable(lines.join(u'\n')));
        QCOMPARE(settings.text(QStringLiteral("Key")), QStringLiteral("v"));

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        // No value is set again in between, so flush() itself has to try once more with what
        // memory kept.
        QVERIFY(settings.flush());
        QCOMPARE(readBack(path), (QMap<QString, QString>{{QStringLiteral("Key"), QStringLiteral("v")}}));
        QCOMPARE(modeOf(path), 0600u);
    }

    void accessListKeepsFoldersAcrossRuns()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("FolderAccess.ini"));
        const QString picked = dir.filePath(QStringLiteral("picked"));
        QVERIFY(QDir().mkpath(picked));
        QString token;
        {
            FutureAccessList list(store);
            // The token is all a caller keeps; the next run turns it back into the folder.
            token = list.add(picked);
            // A folder that does not exist is refused when it is added, not when it is looked up.
            QVERIFY_THROWS_EXCEPTION(Corvane::Platform::StorageError, list.add(dir.filePath(QStringLiteral("none"))));
        }
        FutureAccessList nextRun(store);
        QCOMPARE(nextRun.folder(token), picked);
        // Three tokens that lead nowhere: a null one, one that is not shaped like an identifier,
        // and one of the right shape that was never given out. None of them throws; the result
        // just tests as false.
        QVERIFY(!nextRun.folder(QString()));
        QVERIFY(!nextRun.folder(QStringLiteral("not-a-token")));
        QVERIFY(!nextRun.folder(QStringLiteral("00000000-0000-0000-0000-000000000001")));
        nextRun.remove(token);
        QVERIFY(!nextRun.folder(token));
        // The list being empty also shows that the refused folder left no entry behind.
        QVERIFY(nextRun.tokens().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestSettingsContainer)
#include "tst_SettingsContainer.moc"
