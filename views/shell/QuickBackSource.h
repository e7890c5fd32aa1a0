#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/BackSource.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The window's back requests: the markup's back button, Alt+Left, the mouse's back button and
// the back key each call requestBack(). The button shows while `backButtonVisible`. UI thread
// only.
class QuickBackSource : public QObject, public ViewModel::Ports::BackSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main page")
    Q_PROPERTY(bool backButtonVisible READ BackButtonVisible NOTIFY backButtonVisibleChanged)

public:
    explicit QuickBackSource(QObject* parent = nullptr);
    ~QuickBackSource() override;

    Platform::EventSubscription SubscribeBackRequested(BackRequested handler) override;
    void SetBackButtonVisible(bool visible) override;
    bool BackButtonVisible() const { return visible; }

    // Whether a handler took the request.
    Q_INVOKABLE bool requestBack();

Q_SIGNALS:
    void backButtonVisibleChanged();

private:
    Platform::Event<bool&> backRequested;
    bool visible = false;
};

} // namespace Corvane::Views
