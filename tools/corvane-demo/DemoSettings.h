#pragma once

#include <QString>
#include <QTemporaryDir>

// The demo's settings live apart from the user's: a copy of the user's settings in a
// temporary folder, which the app's storage roots point at for this process only, with the
// demo's servers and recordings folder written into the copy. The user's files are read,
// never written; the copy goes when the demo ends.
class DemoSettings {
public:
    DemoSettings() = default;
    // Waits for the app's settings writes into the copy, so that none lands after the folder is gone
    // (and makes it anew).
    ~DemoSettings();
    DemoSettings(const DemoSettings&) = delete;
    DemoSettings& operator=(const DemoSettings&) = delete;

    // Whether the user's settings name a server of their own (the demo then stays out of the way).
    static bool userConfiguredServer();

    // Copies the user's settings; false when the temporary folder cannot be made.
    bool prepare();
    // Where the app's configuration goes instead of the user's folder.
    QString configFolder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_prepared = false;
};
