/*
 * Runs the Python reader as a child process for at most 30 seconds and parses its standard output;
 * output that is not a JSON object also yields an empty one.
 */
#include "tests/support/Id3Dump.h"

#include <QJsonDocument>
#include <QProcess>

namespace Corvane::Tests {

QJsonObject Id3Dump::read(const QString& path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(CORVANE_SOURCE_DIR "/tests/support/id3_dump.py"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace Corvane::Tests
