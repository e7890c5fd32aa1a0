/*
 * Holds the launch texts of the process in one mutex-guarded record that the static accessors
 * share. Getters return copies made under the lock, so a caller can keep its text while another
 * thread sets a new one.
 */
#include "common/LaunchInformer.h"

#include <QMutex>
#include <QMutexLocker>

namespace Corvane::Common {

namespace {

struct LaunchState {
    QMutex mutex;
    QString arguments;
    QString tileId;
    QStringList activatedInfo;
};

// A function-local static is built on the first call, and the language makes that safe when
// threads race for it.
LaunchState& state()
{
    static LaunchState instance;
    return instance;
}

} // namespace

QString LaunchInformer::Arguments()
{
    QMutexLocker lock(&state().mutex);
    return state().arguments;
}

void LaunchInformer::setArguments(const QString& arguments)
{
    QMutexLocker lock(&state().mutex);
    state().arguments = arguments;
}

QString LaunchInformer::TileId()
{
    QMutexLocker lock(&state().mutex);
    return state().tileId;
}

void LaunchInformer::setTileId(const QString& tileId)
{
    QMutexLocker lock(&state().mutex);
    state().tileId = tileId;
}

QStringList LaunchInformer::ActivatedInfo()
{
    QMutexLocker lock(&state().mutex);
    return state().activatedInfo;
}

void LaunchInformer::setActivatedInfo(const QStringList& activatedInfo)
{
    QMutexLocker lock(&state().mutex);
    state().activatedInfo = activatedInfo;
}

// Reads the fields directly: QMutex is not recursive, so calling Arguments() with the lock held
// would deadlock.
bool LaunchInformer::IsLaunchInformationExist()
{
    QMutexLocker lock(&state().mutex);
    return !state().arguments.isEmpty() && !state().tileId.isEmpty();
}

} // namespace Corvane::Common
