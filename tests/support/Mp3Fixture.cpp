/*
 * Makes an MP3 in two blocking child processes: sox writes a sine tone to a WAV file beside the
 * target, and lame encodes that.
 */
#include "Mp3Fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace Corvane::Tests {

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool Mp3Fixture::make(const QString& path, double seconds, const QStringList& lameArguments)
{
    const QString wav = path + QStringLiteral(".wav");
    const bool made = run(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                           QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("synth"),
                           QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440")})
        && run(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + lameArguments + QStringList{wav, path});
    // Runs after a failure too, so no WAV is left behind.
    QFile::remove(wav);
    return made && QFileInfo(path).size() > 0;
}

} // namespace Corvane::Tests
