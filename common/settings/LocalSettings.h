#pragma once

#include "common/AppStates.h"

#include <QString>

namespace Corvane::Common {

// Identity, session, server and app state in the local settings container; the key
// of each setting is its name. Getters that create a value on first read do so once,
// also when several threads read first at the same time.
class LocalSettings {
public:
    // Missing or empty: a new GUID is stored.
    static QString UserUid();
    static void SetUserUid(const QString& value);
    static QString MachineUid();
    static void SetMachineUid(const QString& value);
    // Missing or empty: the user id.
    static QString UserName();
    static void SetUserName(const QString& value);
    // Kept in the secret store, never in the settings file. Missing or empty: the
    // password derived from the user name; the empty text when the name cannot be
    // derived from (a chosen name whose password was not kept).
    static QString UserPassword();
    static void SetUserPassword(const QString& value);
    // Missing: false.
    static bool IsSignedin();
    static void SetIsSignedin(bool value);
    // Missing or empty: the packaged default signing key.
    static QString SecurityKey();
    static void SetSecurityKey(const QString& value);
    // Missing or empty: "3.0".
    static QString CorvaneAPIVersion();
    static void SetCorvaneAPIVersion(const QString& value);
    // Missing or empty: the packaged default discovery host.
    static QString DiscoveryServer();
    static void SetDiscoveryServer(const QString& value);
    static QString OverrideDiscoveryServer();
    static void SetOverrideDiscoveryServer(const QString& value);
    static QString OverrideCorvaneServer();
    static void SetOverrideCorvaneServer(const QString& value);
    // Missing: "0" (a stored empty text stays).
    static QString PartnerId();
    static void SetPartnerId(const QString& value);
    // Missing: the key of the default skin (a stored empty text stays); null when the
    // skin list has no default.
    static QString AppThemeStyle();
    static void SetAppThemeStyle(const QString& value);
    // Stored as the platform's family text; anything else reads as UNKNOWN.
    static DeviceFamily GetDeviceFamily();
    static void SetDeviceFamily(DeviceFamily value);
    static QString Language();
    static void SetLanguage(const QString& value);
    static QString UseAdvancedLog();
    static void SetUseAdvancedLog(const QString& value);
    static QString UseTheSameLog();
    static void SetUseTheSameLog(const QString& value);
    // The key of the anonymous password derivation; not stored.
    static QString AnonymousSecret();
    static QString NavigateAction();
    static void SetNavigateAction(const QString& value);
    static QString AppLifeState();
    static void SetAppLifeState(const QString& value);
    static QString BackgroundId();
    static void SetBackgroundId(const QString& value);
    static QString ForegroundId();
    static void SetForegroundId(const QString& value);
    static QString BackgroundState();
    static void SetBackgroundState(const QString& value);
    static QString DownloadingList();
    static void SetDownloadingList(const QString& value);
    static QString SettingsForCommonTesting();
    static void SetSettingsForCommonTesting(const QString& value);

    static QString DeviceFamilyText(DeviceFamily family);
    static DeviceFamily DeviceFamilyFromText(const QString& text);
};

} // namespace Corvane::Common
