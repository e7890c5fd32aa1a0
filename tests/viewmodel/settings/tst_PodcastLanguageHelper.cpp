/*
 * Runs Qt Test cases in which a function ending in _data fills a table and the function of the
 * same name fetches one row of it per run. The cases go from a single JSON record, through the
 * shared list of languages, to the lookups in both directions and the fallback for a list that
 * cannot be read. That last case finds its evidence in the log file, so the temporary home has to
 * be in place and the log opened before it runs. Expected names go through the localization too,
 * which keeps the rows independent of the language in use.
 */
#include "common/device/Localization.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "types/json/Serializer.h"
#include "viewmodel/settings/LanguageModel.h"
#include "viewmodel/settings/PodcastLanguageHelper.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Corvane;
using Common::Localization;
using Common::Logs::ImprovedLogger;
using ViewModel::Settings::LanguageModel;
using ViewModel::Settings::PodcastLanguageHelper;

// Called for its effect during static initialization, ahead of the test main, so the home is set
// before the logger or FolderWorker is first used here.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Reads the log back from disk as one string. A file that cannot be opened gives an empty string,
// so a count over it is 0 and the comparison in the test decides the outcome.
QString logText()
{
    // Waits for the writer before reading; without this a line logged just before the call might
    // not be in the file yet.
    ImprovedLogger::Instance().WaitForWriter();
    QFile file(QDir(Common::FolderWorker().GetFolderForLogging()).filePath(QStringLiteral("log-1.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString text(const char* key) { return Localization::GetString(QString::fromLatin1(key)); }

} // namespace

// The offered podcast languages: the record's JSON form, the file read once, and the way
// between codes and shown names.
class TestPodcastLanguageHelper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Has to come before unreadableList, which counts lines in this log.
    void initTestCase() { QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false)); }

    void readsTheRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("the written order") << QByteArray(R"({"iso6391":"de","name":"langGerman"})") << true << "de"
                                           << "langGerman";
        QTest::newRow("any member order reads the same")
            << QByteArray(R"({"name":"langGerman","iso6391":"de"})") << true << "de"
            << "langGerman";
        QTest::newRow("an extra member is skipped")
            << QByteArray(R"({"iso6391":"de","flag":"x","name":"langGerman"})") << true << "de"
            << "langGerman";
        QTest::newRow("a missing name stays empty") << QByteArray(R"({"iso6391":"de"})") << true << "de" << "";
        QTest::newRow("a null member stays empty") << QByteArray(R"({"iso6391":null,"name":"langGerman"})") << true
                                                   << "" << "langGerman";
        // A repeated key fails the whole record instead of letting the first or the last value
        // win.
        QTest::newRow("a code given twice fails the read")
            << QByteArray(R"({"iso6391":"de","iso6391":"fr","name":"langGerman"})") << false << "" << "";
    }
    void readsTheRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const auto read = Types::Json::deserialize<LanguageModel>(QByteArrayView(json));
        QCOMPARE(read.ok(), reads);
        // A failed read ends the case here, because value() is dereferenced below and there is no
        // record to compare.
        if (!reads)
            return;
        QCOMPARE(read.value()->iso6391, code);
        QCOMPARE(read.value()->name, name);
    }

    void writesTheRecord_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("code then name") << "de" << "langGerman" << QByteArray(R"({"iso6391":"de","name":"langGerman"})");
        QTest::newRow("empty members are null") << "" << "" << QByteArray(R"({"iso6391":null,"name":null})");
    }
    void writesTheRecord()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QByteArray, json);
        LanguageModel record;
        // Members are assigned only when the row has text, so the row with empty members writes a
        // record whose strings were never set. It is expected to give null, not "".
        if (!code.isEmpty())
            record.iso6391 = code;
        if (!name.isEmpty())
            record.name = name;
        const auto written = Types::Json::serialize(record);
        QVERIFY(written.ok());
        QCOMPARE(written.value(), json);
    }

    // The app's file, read once: English first, each entry with a code and a name.
    void theOfferedLanguages()
    {
        const auto& first = PodcastLanguageHelper::GetLanguages();
        QVERIFY(first.size() > 1);
        // Compares addresses, not contents: the second call must hand out the very same list, so
        // an equal copy would fail.
        QCOMPARE(&PodcastLanguageHelper::GetLanguages(), &first);
        QCOMPARE(first.at(0)->iso6391, QStringLiteral("en"));
        for (const auto& language : first) {
            QCOMPARE(language->iso6391.size(), 2);
            // A key without a text comes back as the key itself, so a difference shows that the
            // entry's name can be displayed.
            QVERIFY2(Localization::GetString(language->name) != language->name, qPrintable(language->name));
        }
    }

    void nameFromCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("the empty code is the off entry") << "" << text("settingsPage_podcastSecondaryLanguageOff");
        QTest::newRow("an offered code gives its name") << "de" << text("langGerman");
        // The fallback differs from the empty code above: "" means the feature is off, while an
        // unknown "xx" is shown as English.
        QTest::newRow("a code not offered shows English") << "xx" << text("langEnglish");
    }
    void nameFromCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(PodcastLanguageHelper::GetNameFromCode(code), name);
    }

    void codeFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("the off entry is the empty code") << text("settingsPage_podcastSecondaryLanguageOff") << "";
        QTest::newRow("an offered name gives its code") << text("langFrench") << "fr";
        QTest::newRow("a name not offered gives en") << "Klingon" << "en";
    }
    void codeFromName()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(PodcastLanguageHelper::GetCodeFromName(name), code);
    }

    void unreadableList_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("a code given twice") << R"([{"iso6391":"de","iso6391":"fr","name":"langGerman"}])";
        QTest::newRow("no JSON") << "[{";
        // Valid JSON with nothing in it counts as unreadable too, so the caller is not left with
        // zero languages.
        QTest::newRow("an empty list") << "[]";
    }
    // A list that does not read leaves English alone, with one log line.
    void unreadableList()
    {
        QFETCH(QString, json);
        // The rows share one log file, so each measures its own increase: if an earlier row left
        // one such line, before is 1 and the count must end at 2.
        const qsizetype before = logText().count(QStringLiteral("the languages cannot be read"));
        const auto languages = PodcastLanguageHelper::ReadLanguages(json);
        QCOMPARE(languages.size(), 1);
        QCOMPARE(languages.at(0)->iso6391, QStringLiteral("en"));
        QCOMPARE(languages.at(0)->name, QStringLiteral("langEnglish"));
        QCOMPARE(logText().count(QStringLiteral("the languages cannot be read")), before + 1);
    }
};

CORVANE_TEST_MAIN(TestPodcastLanguageHelper)
#include "tst_PodcastLanguageHelper.moc"
