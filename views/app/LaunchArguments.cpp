/*
 * Turns text from outside into launch parameters or a reason for refusing them. Both factories
 * start from an empty result and pass kind and id to take, the one place that checks them, so
 * parameters and refusal are never both set.
 */
#include "views/app/LaunchArguments.h"

#include <QCommandLineParser>

namespace Corvane::Views {

namespace {

bool isTileKind(const QString& kind) { return kind == u"radio" || kind == u"podcast"; }

} // namespace

LaunchArguments LaunchArguments::fromCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Lets "-tile-id 7" mean the same as "--tile-id 7"; by default Qt would read it as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption tileArgs(QString(TileArgsOption), QString(), QStringLiteral("kind"));
    const QCommandLineOption tileId(QString(TileIdOption), QString(), QStringLiteral("id"));
    parser.addOption(tileArgs);
    parser.addOption(tileId);
    LaunchArguments result;
    // parse() reports an error but still keeps the options it knows: "--foo --tile-args radio
    // --tile-id 7" gives "--foo" as ignored and the tile all the same.
    if (!parser.parse(arguments)) {
        for (const QString& name : parser.unknownOptionNames())
            result.m_ignored.append(QStringLiteral("--") + name);
        if (result.m_ignored.isEmpty())
            result.m_ignored.append(parser.errorText());
    }
    result.m_ignored.append(parser.positionalArguments());
    // One option is enough to count as a tile, so half a pair is refused with a reason instead of
    // passing for a plain start.
    if (parser.isSet(tileArgs) || parser.isSet(tileId))
        result.take(parser.value(tileArgs), parser.value(tileId));
    return result;
}

LaunchArguments LaunchArguments::fromAction(const QString& action, const QStringList& parameter)
{
    LaunchArguments result;
    // value(0) gives an empty text for an empty list, which take then refuses.
    result.take(action, parameter.value(0));
    return result;
}

void LaunchArguments::take(const QString& kind, const QString& tileId)
{
    if (!isTileKind(kind))
        m_refusal = QStringLiteral("the tile kind is neither \"radio\" nor \"podcast\"");
    else if (tileId.isEmpty())
        m_refusal = QStringLiteral("the tile has no id");
    else if (tileId.size() > MaxTileIdLength)
        m_refusal = QStringLiteral("the tile id is longer than %1 characters").arg(MaxTileIdLength);
    else
        m_parameters = LaunchParameters{kind, tileId};
}

} // namespace Corvane::Views
