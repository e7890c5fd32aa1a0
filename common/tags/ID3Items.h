#pragma once

#include <QString>

namespace Corvane::Common::TagsHelper {

// The values that travel between the app and a file's ID3 tag; every text null at first.
class ID3Items {
public:
    QString Title;
    QString Artist;
    QString Album;
    QString FileTakenFromResource;
    QString CoverURL;

    bool operator==(const ID3Items&) const = default;
};

} // namespace Corvane::Common::TagsHelper
