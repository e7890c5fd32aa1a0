#pragma once

#include "common/skins/ApplicationTheme.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace Corvane::Common::Skins {

// One entry of the packaged skin list.
class Skin {
public:
    bool isDefault = false;
    QString key;
    QString name;
    QString requestedTheme;

    // Light only for requestedTheme exactly "Light".
    ApplicationTheme GetApplicationTheme() const;

    // Reads one JSON object under the contract rules (any member order, unknown
    // members skipped, a duplicate or a value of the wrong kind fails). Throws
    // std::runtime_error on failure; a JSON null gives a null pointer.
    static std::shared_ptr<Skin> fromJson(const QByteArray& json);
};

} // namespace Corvane::Common::Skins
