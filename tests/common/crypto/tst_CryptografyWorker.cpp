/*
 * Checks the HMAC results of CryptografyWorker against the openssl command-line tool, and against
 * fixed digests where the input is given as byte arrays. The text form takes a Base64 key and
 * returns Base64, while the byte forms and the anonymous password return lower-case hex, so the
 * raw reference bytes are encoded to match before each comparison. The tests that call opensslHmac
 * start a separate process for it and need openssl on the search path. The last tests separate two
 * kinds of bad input: a malformed username throws, an unaccepted algorithm name gives an empty
 * string.
 */
#include "common/crypto/CryptografyWorker.h"
#include "platform/package/PackageFiles.h"
#include "tests/helpers/TestMain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using Corvane::Common::CryptografyWorker;

namespace {

// The reference: openssl's HMAC over the same bytes.
QByteArray opensslHmac(const QString& digest, const QByteArray& key, const QByteArray& data)
{
    QProcess openssl;
    // The key goes over as hex because it may hold bytes that no command-line argument can carry,
    // such as zero. With -binary the tool prints the bare digest, without a label or line end to
    // strip.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QStringLiteral("-") + digest, QStringLiteral("-mac"), QStringLiteral("HMAC"),
                   QStringLiteral("-macopt"), QStringLiteral("hexkey:") + QString::fromLatin1(key.toHex()),
                   QStringLiteral("-binary")});
    // An empty array stands for "openssl did not start"; it cannot equal a real digest, so the
    // calling test fails instead of passing unnoticed.
    if (!openssl.waitForStarted())
        return {};
    openssl.write(data);
    // Closing the channel gives openssl its end of input. Without it the tool would keep waiting
    // for data and waitForFinished would run into its timeout.
    openssl.closeWriteChannel();
    openssl.waitForFinished();
    return openssl.readAllStandardOutput();
}

} // namespace

class TestCryptografyWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void authorizationValueMatchesOpenssl()
    {
        const QString key = QStringLiteral("Pog7I1+RKfn9l5HlBhn1jg==");
        const QString signedText = QStringLiteral("/3.0/9f1c/broadcast/radio/browse/HomeView/?_dc=1700000000000"
                                                  "17000000001f9e2a7c-8a0b-4c1d-9e2f-3a4b5c6d7e8f");
        const QString signature = CryptografyWorker().CryptToHmacSHA1(signedText, key);
        // The HMAC key is the decoded Base64, here 16 bytes, not the 24 characters of the text.
        const QByteArray reference = opensslHmac(QStringLiteral("sha1"), QByteArray::fromBase64(key.toLatin1()),
                                                 signedText.toUtf8());
        // A SHA-1 digest has 20 bytes; this check catches a failed openssl run before the
        // signatures are compared.
        QCOMPARE(reference.size(), 20);
        QCOMPARE(QStringLiteral("KVB WEB0001:") + signature,
                 QStringLiteral("KVB WEB0001:") + QString::fromLatin1(reference.toBase64()));
        // 20 bytes are six groups of three plus two left over: 6 * 4 + 4 = 28 Base64 characters,
        // the last one a padding sign.
        QCOMPARE(signature.size(), 28);
        QVERIFY(signature.endsWith(u'='));
    }

    void textFormSignsUtf8()
    {
        // Base64 of "Jefe", the key that the reference below gets as plain bytes.
        const QString key = QStringLiteral("SmVmZQ==");
        // The umlauts and the sharp s take two bytes each in UTF-8 but one in Latin-1, so signing
        // in the wrong encoding would change the digest.
        const QString text = QStringLiteral("Grüße/ü");
        const QByteArray reference = opensslHmac(QStringLiteral("sha1"), "Jefe", text.toUtf8());
        QCOMPARE(CryptografyWorker().CryptToHmacSHA1(text, key), QString::fromLatin1(reference.toBase64()));
    }

    void textFormRejectsKeyThatIsNotBase64()
    {
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            CryptografyWorker().CryptToHmacSHA1(QStringLiteral("x"), QStringLiteral("not base64!")));
    }

    void byteFormsAreLowerCaseHex()
    {
        const CryptografyWorker worker;
        // The QByteArray arguments select the overload that uses the key bytes as they are and
        // answers in hex. Both expected digests are well-known HMAC test vectors, so no openssl
        // process is needed.
        const QString sha1 = worker.CryptToHmacSHA1(QByteArray("Hi There"), QByteArray(20, '\x0b'));
        QCOMPARE(sha1, QStringLiteral("b617318655057264e28bc0b6fb378c8ef146be00"));
        const QString sha256 = worker.CryptToHmacSHA256(QByteArray("what do ya want for nothing?"), "Jefe");
        QCOMPARE(sha256, QStringLiteral("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    }

    void anonymousPasswordOfUid()
    {
        const QString secret = CryptografyWorker::AnonymousSecret();
        // 64 hex digits make a 32-byte key; it is decoded before it is used below.
        QCOMPARE(secret.size(), 64);
        const QString uid = QStringLiteral("1f9e2a7c-8a0b-4c1d-9e2f-3a4b5c6d7e8f");
        // The signed message is the 16 bytes that the uid's 32 hex digits stand for, not its text
        // with hyphens.
        const QByteArray uidBytes = QByteArray::fromHex("1f9e2a7c8a0b4c1d9e2f3a4b5c6d7e8f");
        const QString expected = QString::fromLatin1(
            opensslHmac(QStringLiteral("sha1"), QByteArray::fromHex(secret.toLatin1()), uidBytes).toHex());
        const CryptografyWorker worker;
        const QString password = worker.GenerateAnonymousPasswordFromUsername(uid, QStringLiteral("SHA1"));
        QCOMPARE(password, expected);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(password).hasMatch());
        // Hyphens elsewhere, or in upper-case digits, make no difference.
        QCOMPARE(worker.GenerateAnonymousPasswordFromUsername(QStringLiteral("1F9E-2A7C8A0B4C1D9E2F3A4B5C6D7E8-F"),
                                                              QStringLiteral("SHA1")),
                 password);
        // SHA-256 gives 32 bytes, hence 64 hex digits against the 40 of SHA-1.
        QCOMPARE(worker.GenerateAnonymousPasswordFromUsername(uid, QStringLiteral("SHA256")).size(), 64);
    }

    void anonymousPasswordFailures_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<bool>("throws");
        // The username is valid hex in both algorithm rows, so the algorithm name alone decides
        // the outcome. The match is case-sensitive: "SHA1" works, "sha1" does not.
        QTest::newRow("algorithm in other case") << "1f9e2a7c"
                                                 << "sha1" << false;
        QTest::newRow("unknown algorithm") << "1f9e2a7c"
                                           << "MD5" << false;
        // The uid from above without its last digit: 31 digits cannot be paired into bytes.
        QTest::newRow("odd digit count") << "1f9e2a7c8a0b4c1d9e2f3a4b5c6d7e8"
                                         << "SHA1" << true;
        // Ten characters, an even count, so this row fails for its non-hex letters and not for its
        // length.
        QTest::newRow("chosen name") << "listener42"
                                     << "SHA1" << true;
    }
    void anonymousPasswordFailures()
    {
        QFETCH(QString, username);
        QFETCH(QString, algorithm);
        QFETCH(bool, throws);
        const CryptografyWorker worker;
        if (throws)
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     worker.GenerateAnonymousPasswordFromUsername(username, algorithm));
        else
            QCOMPARE(worker.GenerateAnonymousPasswordFromUsername(username, algorithm), QString());
    }
};

CORVANE_TEST_MAIN(TestCryptografyWorker)
#include "tst_CryptografyWorker.moc"
