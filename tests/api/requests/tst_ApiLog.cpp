/*
 * Checks that ApiLog::Redact empties secrets and leaves the rest of a text as it was. Some secrets
 * are found by their JSON member name or by the signature prefix, others by their present value,
 * which is why a session id and a signing key are set before the rows run.
 */
#include "api/requests/ApiLog.h"
#include "api/requests/Core.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>

using Corvane::Api::Core;
using Corvane::Api::Requests::ApiLog;
using Corvane::Common::LocalSettings;

// Initialised before main, so the settings written below land in the temporary home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestApiLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The rows for the address and the signing key contain exactly these two values.
        Core::SetSessionID(QStringLiteral("Sess10nXYZ"));
        LocalSettings::SetSecurityKey(QStringLiteral("dGVzdC1zaWduaW5nLWtleQ=="));
    }

    void secretsAreCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // The session id contains an escaped quote. A cut that stopped there would leave def
        // behind.
        QTest::newRow("session answer") << "{\"errorno\":0,\"session_id\":\"abc\\\"def\",\"jid\":\"u@x\"}"
                                        << R"({"errorno":0,"session_id":"","jid":""})";
        // The XMPP account the session id logs in to: the two together are a login.
        QTest::newRow("XMPP account of the session") << R"({"jid" : "listener@corvane.test/app","timeout":300})"
                                                     << R"({"jid":"","timeout":300})";
        QTest::newRow("old session and password") << "{\"password\":\"p\\\\w\",\"old_session_id\":\"o1\"}"
                                                  << R"({"password":"","old_session_id":""})";
        QTest::newRow("fingerprint secret, spaced") << R"({"fingerprintSecret" : "c2Vj", "name":"FM"})"
                                                    << R"({"fingerprintSecret":"", "name":"FM"})";
        // The number gives way to an empty string, so the text is still valid JSON.
        QTest::newRow("secret as a number") << R"({"fingerprintSecret":12345,"a":1})"
                                            << R"({"fingerprintSecret":"","a":1})";
        QTest::newRow("access token") << R"({"fb_access_token":"EAAB","remap":"true"})"
                                      << R"({"fb_access_token":"","remap":"true"})";
        QTest::newRow("signature value") << "Authorization: KVB WEB0001:uljhpXKegh+ulA8F7nTg9iDqjfE="
                                         << "Authorization: KVB WEB0001:";
        // Only the id goes; the slashes on both sides stay, hence the double one.
        QTest::newRow("current session id in an address") << "https://a.com/3.0/Sess10nXYZ/user/captcha"
                                                          << "https://a.com/3.0//user/captcha";
        QTest::newRow("signing key") << "key dGVzdC1zaWduaW5nLWtleQ== here"
                                     << "key  here";
        // Here the words are values, not member names, so nothing is cut.
        QTest::newRow("nothing secret") << R"({"name":"password","tagstring":"session_id"})"
                                        << R"({"name":"password","tagstring":"session_id"})";
        // Member names must match whole: neither userjid nor jid_count counts as jid.
        QTest::newRow("a member whose name ends in jid") << R"({"userjid":"u@x","jid_count":2})"
                                                         << R"({"userjid":"u@x","jid_count":2})";
    }

    void secretsAreCut()
    {
        QFETCH(QString, text);
        QTEST(ApiLog::Redact(text), "cleaned");
    }
};

CORVANE_TEST_MAIN(TestApiLog)
#include "tst_ApiLog.moc"
