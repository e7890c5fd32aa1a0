#pragma once

#include "views/pages/BrowsePageFrame.h"

#include <QUrl>

namespace Corvane::Views {

// The settings: the filter of short recordings, the three storage folders, the colour theme
// (taken at the next start), the layout of the list pages, and the version, whose third tap
// opens the developer page. The load sets the theme and layout buttons without storing what
// they show; a stored layout neither button stands for stays as it is.
class SettingsPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsPageBase)
    Q_PROPERTY(QString minimumLength READ MinimumLength NOTIFY filterChanged)
    Q_PROPERTY(bool filterInUse READ FilterInUse NOTIFY filterChanged)
    Q_PROPERTY(QString locationRecordedTracks READ LocationRecordedTracks NOTIFY pathsChanged)
    Q_PROPERTY(QString locationContinuousRecordings READ LocationContinuousRecordings NOTIFY pathsChanged)
    Q_PROPERTY(QString locationPodcasts READ LocationPodcasts NOTIFY pathsChanged)
    Q_PROPERTY(QString versionText READ VersionText CONSTANT)
    Q_PROPERTY(QString modeText READ ModeText NOTIFY modeTextChanged)
    // What the load checks: "Light", "Dark" or "Tessaro"; "SpacedTiles", "List" or none.
    Q_PROPERTY(QString checkedTheme READ CheckedTheme NOTIFY buttonsLoaded)
    Q_PROPERTY(QString checkedLayout READ CheckedLayout NOTIFY buttonsLoaded)
    Q_PROPERTY(bool loading READ Loading NOTIFY buttonsLoaded)

public:
    static constexpr int DEBUG_TAPS = 3;

    explicit SettingsPage(QQuickItem* parent = nullptr);
    ~SettingsPage() override;

    QString MinimumLength() const { return minimumLength; }
    bool FilterInUse() const { return filterInUse; }
    QString LocationRecordedTracks() const;
    QString LocationContinuousRecordings() const;
    QString LocationPodcasts() const;
    QString VersionText() const;
    QString ModeText() const { return modeText; }
    QString CheckedTheme() const { return checkedTheme; }
    QString CheckedLayout() const { return checkedLayout; }
    bool Loading() const { return loading; }

    // On every key release in the length box, with the box's text: stores the whole number
    // it reads as, or 0; false when the box is to be emptied.
    Q_INVOKABLE bool filterShortRecordingsLength_KeyUp(const QString& text);
    Q_INVOKABLE void filtershortRecordings_Toggled(bool on);
    Q_INVOKABLE void modeRadioButton_Checked(const QString& theme);
    Q_INVOKABLE void layoutRadioButton_Checked(const QString& tag);
    Q_INVOKABLE void Debug_Click();
    // location: "LocationRecordedTracks", "LocationContinuousRecordings" or "LocationPodcasts";
    // folder: what the folder dialog answered (empty when cancelled).
    Q_INVOKABLE void LocationChange_Picked(const QString& location, const QUrl& folder);
    Q_INVOKABLE void LocationReset_Click(const QString& location);

Q_SIGNALS:
    void filterChanged();
    void pathsChanged();
    void modeTextChanged();
    void buttonsLoaded();

protected:
    QString PageClassName() const override { return QStringLiteral("SettingsPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    // The page lists no items.
    QCoro::Task<> OpenItem(Item) override { co_return; }
    void PlayItem(const Item&) override {}

private:
    void RefreshFilterShortRecordings();
    QCoro::Task<> ResetFolder(QString location);

    QString minimumLength;
    bool filterInUse = false;
    QString modeText;
    QString checkedTheme;
    QString checkedLayout;
    bool loading = false;
    int debugClickCount = 0;
};

} // namespace Corvane::Views
