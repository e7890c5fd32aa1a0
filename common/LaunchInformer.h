#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Common {

// The arguments of a launch from a secondary tile. Written on the UI thread, read from
// any thread; the texts are guarded because a QString is not one machine word.
class LaunchInformer final {
public:
    LaunchInformer() = delete;

    static QString Arguments();
    static void setArguments(const QString& arguments);

    static QString TileId();
    static void setTileId(const QString& tileId);

    // The launch arguments that the tile's desktop entry passed to the app.
    static QStringList ActivatedInfo();
    static void setActivatedInfo(const QStringList& activatedInfo);

    // True only when Arguments and TileId both hold at least one character.
    static bool IsLaunchInformationExist();
};

} // namespace Corvane::Common
