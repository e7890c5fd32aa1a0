/*
 * Holds identity, session, server and app state behind typed accessors over the shared settings
 * container, with the password kept apart in the secret store. Getters differ in what they treat
 * as absent: textOrCreate replaces missing and empty values, textOrCreateWhenMissing just missing
 * ones, and plain text() reads create nothing. Defaults are built inside the container's exclusive
 * section and may call other getters there. UserPassword holds its own mutex while it reaches the
 * settings through UserName, so the lock order is password mutex first, settings lock second.
 */
#include "common/settings/LocalSettings.h"

#include "common/CommonConstants.h"
#include "common/crypto/CryptografyWorker.h"
#include "common/settings/SettingsAccess.h"
#include "common/skins/SkinHelper.h"
#include "platform/auth/SecretStore.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/package/ResourceMap.h"

#include <QUuid>

#include <mutex>
#include <stdexcept>

namespace Corvane::Common {

using namespace SettingsAccess;

namespace {

// Getter and setter share these constants so that they cannot drift apart. Changing a string
// orphans the value already stored on a user's machine.
const QString kUserUid = QStringLiteral("UserUid");
const QString kMachineUid = QStringLiteral("MachineUid");
const QString kUserName = QStringLiteral("UserName");
const QString kUserPassword = QStringLiteral("UserPassword");
const QString kIsSignedin = QStringLiteral("IsSignedin");
const QString kSecurityKey = QStringLiteral("SecurityKey");
const QString kCorvaneAPIVersion = QStringLiteral("CorvaneAPIVersion");
const QString kDiscoveryServer = QStringLiteral("DiscoveryServer");
const QString kPartnerId = QStringLiteral("PartnerId");
const QString kAppThemeStyle = QStringLiteral("AppThemeStyle");
const QString kDeviceFamily = QStringLiteral("DeviceFamily");

// Orders the password's read, derive and store against its setter; the keyring calls
// must not run under the settings lock, which every defaulting getter takes.
std::mutex g_passwordMutex;

QString newGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Runs inside the settings' exclusive section when a getter uses it to make a default, so the
// lookup must not wait for another thread that needs the settings.
QString packagedConfig(const QString& key)
{
    return Platform::ResourceMap::named(QStringLiteral("CorvaneConfig")).getString(key);
}

struct FamilyText {
    DeviceFamily family;
    QLatin1String text;
};

// Both conversions scan this table, so a new family needs one row here. Without it the family
// would be written as the unknown text. UNKNOWN itself has no row and comes from the fall-through
// returns.
constexpr FamilyText kFamilies[] = {
    {DeviceFamily::MOBILE, CommonConstants::DEVICE_FAMILY_MOBILE},
    {DeviceFamily::DESKTOP, CommonConstants::DEVICE_FAMILY_DESKTOP},
    {DeviceFamily::IOT, CommonConstants::DEVICE_FAMILY_IOT},
    {DeviceFamily::XBOX, CommonConstants::DEVICE_FAMILY_XBOX},
    {DeviceFamily::TABLET, CommonConstants::DEVICE_FAMILY_TABLET},
    {DeviceFamily::SURFACEHUB, CommonConstants::DEVICE_FAMILY_SURFACEHUB},
};

} // namespace

// The GUID is stored on the first read, so later reads return the same id until a setter replaces
// it. Clearing it to the empty text makes the next read create a new one.
QString LocalSettings::UserUid() { return textOrCreate(kUserUid, newGuid); }
void LocalSettings::SetUserUid(const QString& value) { setText(kUserUid, value); }

QString LocalSettings::MachineUid() { return textOrCreate(kMachineUid, newGuid); }
void LocalSettings::SetMachineUid(const QString& value) { setText(kMachineUid, value); }

QString LocalSettings::UserName()
{
    // UserUid enters the exclusive section again while this one is held, so that section has to
    // allow nesting on one thread. On a fresh container one call stores both the id and the name,
    // with equal text.
    return textOrCreate(kUserName, [] { return UserUid(); });
}
void LocalSettings::SetUserName(const QString& value) { setText(kUserName, value); }

// Tries the kept secret first and derives a password from the user name just when the store
// answers with nothing. Do not call this from code that holds the settings lock: another thread
// may hold the password mutex while waiting for that lock in UserName, and both would stop.
QString LocalSettings::UserPassword()
{
    auto& secrets = Platform::SecretStore::instance();
    // Not under the settings lock: keyring calls may block for seconds.
    std::lock_guard lock(g_passwordMutex);
    const auto lookup = secrets.read(kUserPassword);
    if (!lookup.answered) {
        // Deriving now could overwrite the real password once the keyring answers again.
        Platform::diagnosticLog(
            QStringLiteral("LocalSettings: the secret store did not answer; no password this time"));
        return QString(QLatin1String(""));
    }
    // An empty secret counts as none, so storing the empty text through the setter makes the next
    // read derive a password.
    if (!lookup.secret.isEmpty())
        return lookup.secret;
    QString derived;
    try {
        // UserName may create and store the name, and the user id behind it, as a side effect of
        // this call.
        derived = CryptografyWorker().GenerateAnonymousPasswordFromUsername(UserName(), QStringLiteral("SHA1"));
    } catch (const std::invalid_argument&) {
        Platform::diagnosticLog(QStringLiteral(
            "LocalSettings: no password is kept for the stored user name and none can be derived from it"));
        // Nothing is stored on this path, so a later call tries again and can succeed once the
        // user name has changed.
        return QString(QLatin1String(""));
    }
    // Keeping the derived text ties the account to this password: a later change of the user name
    // does not alter what the next read returns.
    secrets.store(kUserPassword, derived);
    return derived;
}

void LocalSettings::SetUserPassword(const QString& value)
{
    {
        // The inner block ends the lock before the settings container is touched, which keeps the
        // two locks from being held together here.
        std::lock_guard lock(g_passwordMutex);
        Platform::SecretStore::instance().store(kUserPassword, value);
    }
    // Never in the settings file, also not from an older version of the app.
    container().remove(kUserPassword);
}

bool LocalSettings::IsSignedin()
{
    // Check and write form one step. Otherwise a SetIsSignedin(true) from another thread could
    // land after contains() and be overwritten by the false written here.
    return container().exclusive([] {
        if (!container().contains(kIsSignedin)) {
            container().setValue(kIsSignedin, false);
            return false;
        }
        return container().value(kIsSignedin).toBool();
    });
}

void LocalSettings::SetIsSignedin(bool value)
{
    container().exclusive([&] { container().setValue(kIsSignedin, value); });
}

QString LocalSettings::SecurityKey()
{
    // The packaged value is copied into the settings on first use, so a different packaged key in
    // a later release does not replace it. Clearing the setting to the empty text brings the
    // packaged one back.
    return textOrCreate(kSecurityKey, [] { return packagedConfig(QStringLiteral("DefaultSecurityKey")); });
}
void LocalSettings::SetSecurityKey(const QString& value) { setText(kSecurityKey, value); }

QString LocalSettings::CorvaneAPIVersion()
{
    return textOrCreate(kCorvaneAPIVersion, [] { return QStringLiteral("3.0"); });
}
void LocalSettings::SetCorvaneAPIVersion(const QString& value) { setText(kCorvaneAPIVersion, value); }

QString LocalSettings::DiscoveryServer()
{
    // As with the security key, the first read fixes the packaged host in the settings until it is
    // changed or cleared.
    return textOrCreate(kDiscoveryServer, [] { return packagedConfig(QStringLiteral("DefaultDiscoveryServer")); });
}
void LocalSettings::SetDiscoveryServer(const QString& value) { setText(kDiscoveryServer, value); }

// DiscoveryServer does not look at this value, so code that wants the override to count has to
// read it as well.
QString LocalSettings::OverrideDiscoveryServer() { return text(QStringLiteral("OverrideDiscoveryServer")); }
void LocalSettings::SetOverrideDiscoveryServer(const QString& value)
{
    setText(QStringLiteral("OverrideDiscoveryServer"), value);
}

QString LocalSettings::OverrideCorvaneServer() { return text(QStringLiteral("OverrideCorvaneServer")); }
void LocalSettings::SetOverrideCorvaneServer(const QString& value)
{
    setText(QStringLiteral("OverrideCorvaneServer"), value);
}

QString LocalSettings::PartnerId()
{
    return textOrCreateWhenMissing(kPartnerId, [] { return QStringLiteral("0"); });
}
void LocalSettings::SetPartnerId(const QString& value) { setText(kPartnerId, value); }

QString LocalSettings::AppThemeStyle()
{
    // The key is written on the first read, so a stored skin stays even if the default skin
    // changes later. The null text stands for a skin list without a default.
    return textOrCreateWhenMissing(kAppThemeStyle, [] {
        const auto skin = Shared::SkinHelper::GetDefaultSkin();
        return skin ? skin->key : QString();
    });
}
void LocalSettings::SetAppThemeStyle(const QString& value) { setText(kAppThemeStyle, value); }

DeviceFamily LocalSettings::GetDeviceFamily() { return DeviceFamilyFromText(text(kDeviceFamily)); }
// The family is stored as text and not as its enum number, so reordering the enum leaves stored
// values valid.
void LocalSettings::SetDeviceFamily(DeviceFamily value) { setText(kDeviceFamily, DeviceFamilyText(value)); }

QString LocalSettings::DeviceFamilyText(DeviceFamily family)
{
    for (const auto& entry : kFamilies) {
        if (entry.family == family)
            return entry.text;
    }
    return CommonConstants::DEVICE_FAMILY_UNKNOWN;
}

DeviceFamily LocalSettings::DeviceFamilyFromText(const QString& text)
{
    for (const auto& entry : kFamilies) {
        // The comparison is exact and case-sensitive, so a text that differs just in case ends as
        // UNKNOWN.
        if (text == entry.text)
            return entry.family;
    }
    return DeviceFamily::UNKNOWN;
}

// From here on the stored settings are plain texts without a default. Switches such as
// UseAdvancedLog are texts too, and their callers decide what a missing one means.
QString LocalSettings::Language() { return text(QStringLiteral("Language")); }
void LocalSettings::SetLanguage(const QString& value) { setText(QStringLiteral("Language"), value); }
QString LocalSettings::UseAdvancedLog() { return text(QStringLiteral("UseAdvancedLog")); }
void LocalSettings::SetUseAdvancedLog(const QString& value) { setText(QStringLiteral("UseAdvancedLog"), value); }
QString LocalSettings::UseTheSameLog() { return text(QStringLiteral("UseTheSameLog")); }
void LocalSettings::SetUseTheSameLog(const QString& value) { setText(QStringLiteral("UseTheSameLog"), value); }

// Read from the crypto worker on each call, so there is no setter and no key to migrate.
QString LocalSettings::AnonymousSecret() { return CryptografyWorker::AnonymousSecret(); }

QString LocalSettings::NavigateAction() { return text(QStringLiteral("NavigateAction")); }
void LocalSettings::SetNavigateAction(const QString& value) { setText(QStringLiteral("NavigateAction"), value); }
QString LocalSettings::AppLifeState() { return text(QStringLiteral("AppLifeState")); }
void LocalSettings::SetAppLifeState(const QString& value) { setText(QStringLiteral("AppLifeState"), value); }
QString LocalSettings::BackgroundId() { return text(QStringLiteral("BackgroundId")); }
void LocalSettings::SetBackgroundId(const QString& value) { setText(QStringLiteral("BackgroundId"), value); }
QString LocalSettings::ForegroundId() { return text(QStringLiteral("ForegroundId")); }
void LocalSettings::SetForegroundId(const QString& value) { setText(QStringLiteral("ForegroundId"), value); }
QString LocalSettings::BackgroundState() { return text(QStringLiteral("BackgroundState")); }
void LocalSettings::SetBackgroundState(const QString& value) { setText(QStringLiteral("BackgroundState"), value); }
QString LocalSettings::DownloadingList() { return text(QStringLiteral("DownloadingList")); }
void LocalSettings::SetDownloadingList(const QString& value) { setText(QStringLiteral("DownloadingList"), value); }
QString LocalSettings::SettingsForCommonTesting() { return text(QStringLiteral("SettingsForCommonTesting")); }
void LocalSettings::SetSettingsForCommonTesting(const QString& value)
{
    setText(QStringLiteral("SettingsForCommonTesting"), value);
}

} // namespace Corvane::Common
