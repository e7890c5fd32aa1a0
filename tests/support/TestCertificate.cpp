/*
 * Has the openssl tool write a certificate valid for two days and an unencrypted key into the
 * given folder, then judges success by how the tool ended.
 */
#include "tests/support/TestCertificate.h"

#include <QDir>
#include <QProcess>

namespace Corvane::Tests {

bool TestCertificate::make(const QString& folder, const QString& subjectAltName)
{
    // Set before the run, so both paths are filled in even on failure.
    certificateFile = QDir(folder).filePath(QStringLiteral("cert.pem"));
    keyFile = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=corvane test"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + subjectAltName, QStringLiteral("-keyout"), keyFile,
                   QStringLiteral("-out"), certificateFile});
    // Also false when openssl is not installed, crashes or takes over a minute.
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

} // namespace Corvane::Tests
