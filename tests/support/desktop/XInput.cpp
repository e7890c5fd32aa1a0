/*
 * Sends input to a display by starting one xdotool process for each call, all of them through
 * run(). The display is set in the child's environment alone, so the test's own DISPLAY stays as
 * it is. Commands that belong together, such as a focus and the keys after it, go into one call
 * and run in order. A true result says that xdotool ended with 0, not that the app has reacted.
 */
#include "tests/support/desktop/XInput.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace Corvane::Tests {

namespace {

constexpr int kToolMs = 15000;

// xdotool is given whole pixels: 100.6 becomes 101.
QString number(double value) { return QString::number(qRound(value)); }

} // namespace

XInput::XInput(QString display) : m_display(std::move(display)) {}

bool XInput::run(const QStringList& arguments, QString* output) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    // This is also false when xdotool could not be started. The output is then left untouched.
    if (!tool.waitForFinished(kToolMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    // Filled before the exit code is looked at, so a caller gets the text of a failed run too.
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList XInput::windowsOf(qint64 pid) const
{
    QString found;
    // Ends with 1 while there is none.
    run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)},
        &found);
    // Without a match the output is empty, and skipping empty parts makes that an empty list
    // instead of one empty id.
    return found.split(u'\n', Qt::SkipEmptyParts);
}

QStringList XInput::visibleWindows() const
{
    QString found;
    // The name is a regular expression: the dot needs one character, which leaves out windows with
    // an empty title.
    run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")},
        &found);
    return found.split(u'\n', Qt::SkipEmptyParts);
}

QString XInput::windowOf(qint64 pid) const { return windowsOf(pid).value(0); }

bool XInput::click(const QPointF& at, int button) const
{
    // No --sync: it waits for a motion event, which never comes when the pointer is there already.
    return run({QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("click"),
                QString::number(button)});
}

bool XInput::doubleClick(const QPointF& at) const
{
    // Both clicks come from one process, 80 ms apart, so that they count as a double click.
    return run({QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("click"),
                QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                QStringLiteral("80"), QStringLiteral("1")});
}

bool XInput::button(int button) const { return run({QStringLiteral("click"), QString::number(button)}); }

bool XInput::key(const QString& window, const QString& keys) const
{
    return run({QStringLiteral("windowfocus"), window, QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool XInput::type(const QString& window, const QString& text) const
{
    return run({QStringLiteral("windowfocus"), window, QStringLiteral("type"), QStringLiteral("--delay"),
                QStringLiteral("20"), text});
}

bool XInput::resize(const QString& window, int width, int height) const
{
    return run({QStringLiteral("windowsize"), window, QString::number(width), QString::number(height)});
}

bool XInput::minimise(const QString& window) const { return run({QStringLiteral("windowminimize"), window}); }

} // namespace Corvane::Tests
