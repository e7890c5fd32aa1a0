#include "viewmodel/modules/session/SessionControllerModule.h"

namespace Corvane::ViewModel::Modules::Session {

namespace {

// Keeps held's identity: a later value is copied into it, member by member.
template <typename T> void copyInto(std::shared_ptr<T>& held, const std::shared_ptr<T>& value)
{
    if (!value)
        return;
    if (!held)
        held = value;
    else if (held != value)
        *held = *value;
}

} // namespace

SessionControllerModule::SessionControllerModule(QObject* parent) : QObject(parent)
{
    SetDialogInfo(std::make_shared<Types::ClientInfo::DialogInfo>());
}

void SessionControllerModule::SetSignedIn(bool value)
{
    signedIn = value;
    Q_EMIT signedInChanged();
}

void SessionControllerModule::SetUserName(const QString& value)
{
    userName = value;
    Q_EMIT userNameChanged();
}

void SessionControllerModule::SetVisibleUserName(const QString& value)
{
    visibleUserName = value;
    Q_EMIT visibleUserNameChanged();
}

void SessionControllerModule::SetDialogInfo(const Dialogs& value)
{
    dialogInfo = value;
    Q_EMIT dialogInfoChanged();
}

void SessionControllerModule::CopyGeoData(const Geo& value) { copyInto(geoData, value); }

void SessionControllerModule::CopyDiscoveredServersData(const Servers& value) { copyInto(discoveredServers, value); }

void SessionControllerModule::CopySessionData(const SessionModel& value) { copyInto(sessionData, value); }

} // namespace Corvane::ViewModel::Modules::Session
