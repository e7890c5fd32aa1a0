/*
 * Collects connection, identity and device values into a map of texts keyed by element name, and
 * lets a developer change the partner id and the device family. UpdateLabels rewrites the whole
 * set, while the two simulator handlers replace just the device text. SetLabel changes the map
 * silently, so whoever calls it emits labelsChanged once its batch is complete.
 */
#include "views/pages/DebugPage.h"

#include "common/settings/LocalSettings.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

namespace Corvane::Views {

using Common::LocalSettings;

namespace {

const QString kNotImplemented = QStringLiteral("Not implemented yet, I think. TODO!");
const QString kDeviceIs = QStringLiteral("Currently UI and Functionality thinks that this device is ");

QString authTypeName(Common::AuthenticationType type)
{
    switch (type) {
    case Common::AuthenticationType::ANONYMOUS: return QStringLiteral("ANONYMOUS");
    case Common::AuthenticationType::TEMPORARY: return QStringLiteral("TEMPORARY");
    case Common::AuthenticationType::PERMANENT: return QStringLiteral("PERMANENT");
    }
    // Reached by a value outside the enumerators above, which is then shown as its decimal number.
    return QString::number(static_cast<qint32>(type));
}

// The family's enumerator name, as developers know it from the code.
QString familyName()
{
    switch (LocalSettings::GetDeviceFamily()) {
    case Common::DeviceFamily::UNKNOWN: return QStringLiteral("UNKNOWN");
    case Common::DeviceFamily::MOBILE: return QStringLiteral("MOBILE");
    case Common::DeviceFamily::DESKTOP: return QStringLiteral("DESKTOP");
    case Common::DeviceFamily::IOT: return QStringLiteral("IOT");
    case Common::DeviceFamily::XBOX: return QStringLiteral("XBOX");
    case Common::DeviceFamily::TABLET: return QStringLiteral("TABLET");
    case Common::DeviceFamily::SURFACEHUB: return QStringLiteral("SURFACEHUB");
    }
    // A stored value that matches no enumerator ends here and reads the same as UNKNOWN.
    return QStringLiteral("UNKNOWN");
}

} // namespace

DebugPage::DebugPage(QQuickItem* parent) : BrowsePageFrame(parent) {}

DebugPage::~DebugPage() = default;

QString DebugPage::MaskedSessionId(const QString& sessionId)
{
    // An id no longer than the visible tail is hidden completely, since showing the tail would
    // reveal all of it: "abc" becomes three bullets, and an empty id stays empty.
    if (sessionId.size() <= SHOWN_SESSION_CHARACTERS)
        return QString(sessionId.size(), QChar(u'\u2022'));
    // The length is preserved: for "abcdefghij" six bullets are followed by "ghij".
    return QString(sessionId.size() - SHOWN_SESSION_CHARACTERS, QChar(u'\u2022'))
        + sessionId.right(SHOWN_SESSION_CHARACTERS);
}

void DebugPage::Arrived()
{
    auto* vm = viewModel();
    if (!vm->PaneShell()->SettingsItem()->IsItemActive()) {
        // The other tabs are switched off first, so that this cannot undo the activation that
        // follows.
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->SettingsItem()->SetIsItemActive(true);
    }
}

// Contains no suspension point, so it runs straight through and needs no check that the page is
// still shown.
QCoro::Task<> DebugPage::Load()
{
    auto* vm = viewModel();
    if (!vm)
        co_return;
    vm->ActivePage()->SetActivePage(Common::ActivePageName::DEBUG);
    if (auto* playback = vm->PlaybackController())
        playback->ShowHideFooter();
    UpdateLabels();
}

// Inserting under an existing name replaces its text. No signal is sent from here.
void DebugPage::SetLabel(const QString& name, const QString& text) { labels.insert(name, text); }

// Parts that are missing, such as a session that has not been set up, produce empty texts, so
// values from an earlier fill do not linger.
void DebugPage::UpdateLabels()
{
    auto* session = viewModel() ? viewModel()->SessionController() : nullptr;
    SetLabel(QStringLiteral("CorvaneAPI"), LocalSettings::CorvaneAPIVersion());
    SetLabel(QStringLiteral("UDE"), kNotImplemented);
    SetLabel(QStringLiteral("DiscoveryServer"), LocalSettings::DiscoveryServer());
    const auto* servers = session && session->DiscoveredServers() ? session->DiscoveredServers().get() : nullptr;
    // Shows the first discovered server. A missing result, a missing list and an empty list all
    // give an empty text.
    SetLabel(QStringLiteral("CorvaneServer"),
             servers && servers->server && !servers->server->isEmpty() ? servers->server->first() : QString());
    SetLabel(QStringLiteral("AuthType"), session ? authTypeName(session->AuthType()) : QString());
    SetLabel(QStringLiteral("Username"), LocalSettings::UserName());
    const auto* data = session && session->SessionData() ? session->SessionData().get() : nullptr;
    SetLabel(QStringLiteral("Session"), data ? MaskedSessionId(data->session_id) : QString());
    SetLabel(QStringLiteral("JID"), data ? data->jid : QString());
    SetLabel(QStringLiteral("UdeSession"), kNotImplemented);
    SetLabel(QStringLiteral("user_uuid"), LocalSettings::UserUid());
    SetLabel(QStringLiteral("machine_uuid"), LocalSettings::MachineUid());
    // Lists the overrides that are set, one per line; with none set the text is empty.
    QString config;
    if (!LocalSettings::OverrideCorvaneServer().isEmpty())
        config = QStringLiteral("OverrideCorvaneServer: ") + LocalSettings::OverrideCorvaneServer() + u'\n';
    if (!LocalSettings::OverrideDiscoveryServer().isEmpty())
        config += QStringLiteral("OverrideDiscoveryServer: ") + LocalSettings::OverrideDiscoveryServer();
    SetLabel(QStringLiteral("Config"), config);
    SetLabel(QStringLiteral("deviceTypeTextBlock"), kDeviceIs + familyName());
    SetLabel(QStringLiteral("partnerIdTextBox"), LocalSettings::PartnerId());
    Q_EMIT labelsChanged();
}

void DebugPage::SetPartnerIdButton_Click(const QString& text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    // The conversion serves as a check and its number is discarded. "12a" fails, and so does
    // "3000000000", which exceeds 32 bits; "007" passes and is stored with its zeros.
    text.toInt(&ok);
    if (!ok)
        return;
    LocalSettings::SetPartnerId(text);
    // Reads the stored value back into the labels, and also resets the device text to its plain
    // form without the hint about the width.
    UpdateLabels();
}

void DebugPage::forcePhoneSimulator_Click()
{
    // Set before the label is built, because familyName reads the family back from the settings.
    LocalSettings::SetDeviceFamily(Common::DeviceFamily::MOBILE);
    SetLabel(QStringLiteral("deviceTypeTextBlock"),
             kDeviceIs + familyName() + QStringLiteral(". For better results, set the width to possible minimum size"));
    Q_EMIT labelsChanged();
}

void DebugPage::unforcePhoneSimulator_Click()
{
    // This system runs on desktops only.
    LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
    // Replaces the phone text together with its hint about the width; the other labels are left as
    // they are.
    SetLabel(QStringLiteral("deviceTypeTextBlock"), kDeviceIs + familyName() + u'.');
    Q_EMIT labelsChanged();
}

} // namespace Corvane::Views
