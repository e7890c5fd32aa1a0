/*
 * Takes each picture by running ImageMagick's import as a child process and waiting for it to end.
 * grab() picks the next numbered path in the test's folder, and both forms of grabTo() end in the
 * one that starts the process.
 */
#include "tests/support/desktop/ScreenGrab.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace Corvane::Tests {

ScreenGrab::ScreenGrab(QString display, const QString& testName)
    : m_display(std::move(display)), m_folder(QStringLiteral(CORVANE_DESKTOP_OUTPUT) + u'/' + testName)
{
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
}

QString ScreenGrab::grab(const QString& step)
{
    // The count goes up before the picture is taken, so a failed grab leaves a gap in the numbers.
    // A first step "open" gives 01-open.png.
    const QString path = QStringLiteral("%1/%2-%3.png").arg(m_folder).arg(++m_count, 2, 10, QLatin1Char('0')).arg(step);
    return grabTo(path) ? path : QString();
}

bool ScreenGrab::grabTo(const QString& path) const { return grabTo(path, QRect()); }

bool ScreenGrab::grabTo(const QString& path, const QRect& area) const
{
    QStringList arguments{QStringLiteral("-window"), QStringLiteral("root")};
    // A default QRect is not valid and means the whole screen. An area of 300 by 200 at (10, 20)
    // becomes 300x200+10+20.
    if (area.isValid()) {
        arguments << QStringLiteral("-crop")
                  << QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y())
                  << QStringLiteral("+repage");
    }
    arguments << path;
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    import.setProcessEnvironment(env);
    import.start(QStringLiteral("import"), arguments);
    if (!import.waitForFinished(30000)) {
        import.kill();
        import.waitForFinished(5000);
        return false;
    }
    // A missing file has size 0, so a run that ended with 0 but wrote nothing fails too.
    return import.exitStatus() == QProcess::NormalExit && import.exitCode() == 0 && QFileInfo(path).size() > 0;
}

} // namespace Corvane::Tests
