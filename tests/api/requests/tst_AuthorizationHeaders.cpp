/*
 * Checks the request header values that AuthorizationHeaders gives by name, above all the
 * signature. A fixed clock, a fixed user id and a known key make the signature repeatable, so it
 * can be compared with values worked out beforehand. Each signature test asks for the time stamp
 * first and then for the authorization from the same object, since the signature covers that time.
 */
#include "api/requests/AuthorizationHeaders.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QRegularExpression>
#include <QTest>

using Corvane::Api::Requests::AuthorizationHeaders;
using Corvane::Common::CryptografyWorker;
using Corvane::Common::LocalSettings;
using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestAuthorizationHeaders : public QObject {
    Q_OBJECT

    FixedClock m_clock{QDateTime::fromSecsSinceEpoch(1511000000, Qt::UTC)};

private Q_SLOTS:
    void initTestCase()
    {
        // The clock is a member of this object, so cleanupTestCase has to take the pointer back
        // before the object goes.
        Clock::setCurrent(&m_clock);
        // Part of the signed text: another id would change every expected signature below.
        LocalSettings::SetUserUid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    }
    void cleanupTestCase() { Clock::setCurrent(nullptr); }

    // Values worked out apart from the app: HMAC-SHA1 under the key "test-signing-key" of
    // signed path + "1511000000" + the user id.
    void goldenSignatures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("authorization");
        const QString key = QStringLiteral("dGVzdC1zaWduaW5nLWtleQ==");
        QTest::newRow("mirror list GET")
            << key << "https://api.corvane.com/3.0/sess-42/broadcaststream/abc123/mirrors?_dc=1511003600"
            << "KVB WEB0001:uljhpXKegh+ulA8F7nTg9iDqjfE=";
        QTest::newRow("second .com ends the signed text")
            << key << "https://api.corvane.com/3.0/sess-42/broadcast/radio/search?query=www.example.com&_dc=1511003600"
            << "KVB WEB0001:59CTGe4B1f37fpmU/Vb+FfxPYD0=";
        // QString() is null, not merely empty; the test tells the two apart.
        QTest::newRow("host without .com") << key << "https://api.corvane.net/3.0/sess-42/x?_dc=1" << QString();
        QTest::newRow("nothing after .com") << key << "https://api.corvane.com" << QString();
        QTest::newRow("key that is not Base64") << "not base64!"
                                                << "https://api.corvane.com/3.0/sess-42/x?_dc=1" << QString();
    }

    void goldenSignatures()
    {
        QFETCH(QString, key);
        QFETCH(QString, url);
        LocalSettings::SetSecurityKey(key);
        AuthorizationHeaders headers(std::make_shared<const CryptografyWorker>());
        QCOMPARE(headers.GetHeaderByName(QStringLiteral("X-QRT-Timestamp"), QString()), QStringLiteral("1511000000"));
        QFETCH(QString, authorization);
        const QString signature = headers.GetHeaderByName(QStringLiteral("Authorization"), url);
        // QCOMPARE takes a null and an empty QString as equal, so the check for null has to follow
        // on its own.
        QCOMPARE(signature, authorization);
        // Unsignable: null, which keeps the request from going out.
        QCOMPARE(signature.isNull(), authorization.isNull());
    }

    // With the clock standing still, both signatures carry the same second and only the path
    // differs. A signature kept from the first call would show up here as a == b.
    void samePathsSameSecondDifferentPaths()
    {
        LocalSettings::SetSecurityKey(QStringLiteral("dGVzdC1zaWduaW5nLWtleQ=="));
        AuthorizationHeaders headers(std::make_shared<const CryptografyWorker>());
        const QString first = headers.GetHeaderByName(QStringLiteral("X-QRT-Timestamp"), QString());
        const QString a = headers.GetHeaderByName(QStringLiteral("Authorization"),
                                                  QStringLiteral("https://a.com/3.0/s/x"));
        const QString second = headers.GetHeaderByName(QStringLiteral("X-QRT-Timestamp"), QString());
        const QString b = headers.GetHeaderByName(QStringLiteral("Authorization"),
                                                  QStringLiteral("https://a.com/3.0/s/y"));
        QCOMPARE(first, second);
        QVERIFY(a != b);
    }

    void otherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("user id") << "X-QRT-UID"
                                 << "0f8fad5b-d9cb-469f-a165-70867728950e";
        // Names are matched with their letter case. An unknown name gives an empty text, not null,
        // because null would hold the request back.
        QTest::newRow("letter case differs") << "authorization"
                                             << "";
        QTest::newRow("Host is not signed") << "Host"
                                            << "";
    }

    void otherNames()
    {
        QFETCH(QString, name);
        AuthorizationHeaders headers(std::make_shared<const CryptografyWorker>());
        const QString value = headers.GetHeaderByName(name, QStringLiteral("https://a.com/x"));
        QTEST(value, "value");
        QVERIFY(!value.isNull());
    }

    void generatedUidsAreFreshGuidTexts()
    {
        // The form of a random (version 4) UUID in lower case: the third group starts with 4, the
        // fourth with 8, 9, a or b. Anchoring rules out braces or other text around it.
        const QRegularExpression form(QRegularExpression::anchoredPattern(
            QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
        const QString first = AuthorizationHeaders::GenerateUid();
        const QString second = AuthorizationHeaders::GenerateUid();
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QVERIFY(first != second);
        // Generating an id must not store it: the settings still hold the one from initTestCase.
        QCOMPARE(LocalSettings::UserUid(), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    }
};

CORVANE_TEST_MAIN(TestAuthorizationHeaders)
#include "tst_AuthorizationHeaders.moc"
