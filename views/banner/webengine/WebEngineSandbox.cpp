#include "views/banner/webengine/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cerrno>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::Views {

namespace {

const QStringList offSwitches = {QStringLiteral("--no-sandbox"), QStringLiteral("--disable-seccomp-filter-sandbox"),
                                 QStringLiteral("--single-process")};

// The engine shares its OpenGL context with the scene, which must be arranged before the
// application object exists; where the engine may not render it is left alone.
void prepareEngine()
{
    if (WebEngineSandbox::canRun({}))
        QtWebEngineQuick::initialize();
}

} // namespace

bool WebEngineSandbox::canRun(const QStringList& arguments)
{
    return hostAllows() && !switchesOff(arguments)
        && !switchesOff(QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool WebEngineSandbox::switchesOff(const QStringList& switches)
{
    for (const QString& entry : switches) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (offSwitches.contains(name))
            return true;
    }
    return false;
}

bool WebEngineSandbox::hostAllows()
{
    static const bool allows = ::geteuid() != 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        && userNamespaceWorks();
    return allows;
}

bool WebEngineSandbox::userNamespaceWorks()
{
    // A threaded process may not enter a new user namespace, a fresh child may.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Q_CONSTRUCTOR_FUNCTION(prepareEngine)

} // namespace Corvane::Views
