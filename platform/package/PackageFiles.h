#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace Corvane::Platform {

// Files shipped inside the app ("ms-appx:///X"), compiled in as Qt resources ("qrc:/X").
class PackageFiles {
public:
    // The files are there in every program that links the resources target.
    // ":/X" for "ms-appx:///X"; a null text for anything that is not a package address
    // or that climbs out of the package with "..".
    static QString resourcePath(const QString& packageUri);
    // "qrc:/X" for "ms-appx:///X"; an empty URL like resourcePath.
    static QUrl resourceUrl(const QString& packageUri);
    static bool exists(const QString& packageUri);
    // The whole file, or nothing when it is not in the package.
    static std::optional<QByteArray> read(const QString& packageUri);
};

} // namespace Corvane::Platform
