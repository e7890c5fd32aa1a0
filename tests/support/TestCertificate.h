#pragma once

#include <QString>

namespace Corvane::Tests {

// A self-signed certificate and its key made with openssl at test time.
struct TestCertificate {
    QString certificateFile;
    QString keyFile;

    // subjectAltName as openssl takes it, e.g. "IP:127.0.0.1". False when openssl failed.
    bool make(const QString& folder, const QString& subjectAltName);
};

} // namespace Corvane::Tests
