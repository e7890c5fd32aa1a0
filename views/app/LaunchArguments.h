#pragma once

#include "views/app/LaunchParameters.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Corvane::Views {

// The launch a command line or a later start asks for. Only the tile kinds "radio" and
// "podcast" (exactly, letter case counts) with an id of 1 to MaxTileIdLength characters make
// launch parameters; anything else starts the app plainly, with the reason kept for the log.
class LaunchArguments {
public:
    static constexpr qsizetype MaxTileIdLength = 128;

    // The options the desktop entries of the tiles pass.
    static constexpr QLatin1String TileArgsOption{"tile-args"};
    static constexpr QLatin1String TileIdOption{"tile-id"};

    // From the program's arguments (the first is the program): "--tile-args KIND --tile-id ID",
    // also as "--tile-args=KIND". Unknown options and positional words are ignored (named in
    // ignored()); they do not spoil the tile pair.
    static LaunchArguments fromCommandLine(const QStringList& arguments);
    // From a later start's ActivateAction: the action is the tile kind, the first text its id.
    static LaunchArguments fromAction(const QString& action, const QStringList& parameter);

    const std::optional<LaunchParameters>& parameters() const { return m_parameters; }
    // Why a tile pair was refused; empty when there was none or it was taken.
    QString refusal() const { return m_refusal; }
    QStringList ignored() const { return m_ignored; }

private:
    void take(const QString& kind, const QString& tileId);

    std::optional<LaunchParameters> m_parameters;
    QString m_refusal;
    QStringList m_ignored;
};

} // namespace Corvane::Views
