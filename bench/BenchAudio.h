#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace Corvane::Bench {

// A 30-minute 128 kbit/s 44.1 kHz stereo MP3 block (28.8 MB): one minute of pink noise encoded
// once with sox and lame into /tmp, then repeated. Empty when the tools are missing.
inline QByteArray thirtyMinuteMp3Block()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvane-bench");
    const QString path = folder + QStringLiteral("/noise-128k-44100-60s.mp3");
    if (!QFile::exists(path)) {
        QDir().mkpath(folder);
        const QString partial = path + QStringLiteral(".part");
        const QString command = QStringLiteral("sox -V1 -R -n -r 44100 -c 2 -b 16 -t wav - synth 60 pinknoise vol 0.5 "
                                               "| lame --quiet --cbr -b 128 - '%1'")
                                    .arg(partial);
        if (std::system(command.toLocal8Bit().constData()) != 0 || !QFile::rename(partial, path))
            return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray minute = file.readAll();
    return minute.repeated(30);
}

} // namespace Corvane::Bench
