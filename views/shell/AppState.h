#pragma once

#include "common/AppStates.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace Corvane::Views {

// The working mode for the markup: the main page republishes it after every change it makes,
// so bindings follow the start paths. One instance per process, shared by every engine. UI
// thread only.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int workingMode READ WorkingMode NOTIFY workingModeChanged)
    Q_PROPERTY(bool online READ Online NOTIFY workingModeChanged)

public:
    static AppState& Instance();
    static AppState* create(QQmlEngine*, QJSEngine*);

    int WorkingMode() const { return int(mode); }
    bool Online() const { return mode == Common::AppWorkingMode::ONLINE; }
    // Reads the process's working mode and notifies when it changed.
    void Refresh();

Q_SIGNALS:
    void workingModeChanged();

private:
    AppState();

    Common::AppWorkingMode mode = Common::AppWorkingMode::UNKNOWN;
};

} // namespace Corvane::Views
