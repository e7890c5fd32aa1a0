/*
 * Checks what FacebookAPI::ShareRadio hands to the browser. Each case stores a token, builds a
 * FacebookSession from it and the share settings, awaits the call, and then reads the addresses
 * that TestBrowser recorded. The failing cases also read captured diagnostics, which tell a silent
 * refusal from a reported one.
 */
#include "api/session/FacebookAPI.h"
#include "platform/auth/SecretStore.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>
#include <QUrlQuery>

using namespace Corvane;
using Api::Session::FacebookAPI;

static const QString g_home = Corvane::Tests::useTemporaryHome();

// The share dialog opens in the browser, and only for a Facebook sign-in that holds a token.
class TestFacebookAPI : public QObject {
    Q_OBJECT

    Tests::TestBrowser m_browser;

    // Sets only the app id and the share address; other fields keep their defaults.
    static Platform::FacebookSessionSettings settings(const QString& shareUrl)
    {
        Platform::FacebookSessionSettings out;
        out.appId = QStringLiteral("app-31");
        out.shareUrl = QUrl(shareUrl);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The browser object is shared by all cases, so addresses left from an earlier one would
        // spoil the counts below.
        m_browser.clear();
        m_browser.setFollow(false);
    }

    void shareOpensTheFeedDialogWithItsThreeValues()
    {
        Platform::SecretStore secrets(false);
        secrets.store(QStringLiteral("FacebookAccessToken"), QStringLiteral("tok-share-1"));
        FacebookAPI facebook(Platform::FacebookSession(settings(QStringLiteral("https://share.test.com/dialog/feed")),
                                                       secrets));
        Tests::awaitTask(facebook.ShareRadio());
        // Must come before constFirst, which may not be called on an empty list.
        QCOMPARE(m_browser.opened().size(), 1);
        const QUrl opened = m_browser.opened().constFirst();
        QCOMPARE(opened.host(), QStringLiteral("share.test.com"));
        QCOMPARE(opened.path(), QStringLiteral("/dialog/feed"));
        const QUrlQuery query(opened);
        QCOMPARE(query.queryItemValue(QStringLiteral("app_id")), QStringLiteral("app-31"));
        QCOMPARE(query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("Microsoft"));
        // QUrlQuery does not read a plus sign as a blank, so this passes only if the blanks were
        // sent percent-encoded.
        QCOMPARE(query.queryItemValue(QStringLiteral("description"), QUrl::FullyDecoded),
                 QStringLiteral("Microsoft home page"));
        QCOMPARE(QUrl(query.queryItemValue(QStringLiteral("link"), QUrl::FullyDecoded)).scheme(),
                 QStringLiteral("https"));
        // The token permits the share but must not show up anywhere in the address given to the
        // browser.
        QVERIFY(!opened.toString().contains(QStringLiteral("tok-share-1")));
    }

    // Nothing is shown without a signed-in session, nor for a share page that is not https.
    void shareShowsNothing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("shareUrl");
        QTest::addColumn<bool>("logged");
        // A null token stands for the missing sign-in. That is an ordinary state, so no diagnostic
        // is expected.
        QTest::newRow("no Facebook sign-in") << QString() << "https://share.test.com/dialog/feed" << false;
        // The token is present here, so the plain http address is what stops the share, and this
        // refusal is reported.
        QTest::newRow("a share page over plain http") << "tok-2" << "http://share.test.com/dialog/feed" << true;
    }

    void shareShowsNothing()
    {
        QFETCH(QString, token);
        QFETCH(QString, shareUrl);
        QFETCH(bool, logged);
        Platform::SecretStore secrets(false);
        secrets.store(QStringLiteral("FacebookAccessToken"), token);
        FacebookAPI facebook(Platform::FacebookSession(settings(shareUrl), secrets));
        // Capturing begins after the set-up and stops before the texts are read, so it covers the
        // share call alone.
        Tests::DiagnosticCapture capture;
        Tests::awaitTask(facebook.ShareRadio());
        capture.stop();
        QVERIFY(m_browser.opened().isEmpty());
        // Comparing with the flag checks both directions: the message must appear in the http row
        // and must be absent without a sign-in.
        QCOMPARE(capture.shortTexts().contains(QStringLiteral("Facebook share: the share page could not be opened")),
                 logged);
    }
};

CORVANE_TEST_MAIN(TestFacebookAPI)
#include "tst_FacebookAPI.moc"
