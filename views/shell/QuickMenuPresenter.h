#pragma once

#include "viewmodel/ports/MenuPresenter.h"

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Corvane::Views {

// The one context menu of the list pages ("ContextFlyout" in the main page's markup): the
// markup shows `entries` and opens at the point popupRequested names; the entry the user picks
// comes back through choose(). UI thread only.
class QuickMenuPresenter : public QObject, public ViewModel::Ports::MenuPresenter {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main page")
    Q_PROPERTY(QStringList entries READ Entries NOTIFY entriesChanged)

public:
    explicit QuickMenuPresenter(QObject* parent = nullptr);
    ~QuickMenuPresenter() override;

    QStringList Entries() const;

    void ShowMenu(const QList<ViewModel::Ports::MenuEntry>& entries, QPointF position, Chosen chosen) override;
    void HideMenu() override;

    // The markup: the entry at index was picked (the menu has closed itself).
    Q_INVOKABLE void choose(int index);
    // The markup, once it has come: where to show the menu asked for while no markup was there
    // to show it; undefined when none waits. Taken once.
    Q_INVOKABLE QVariant takeWaitingPopup();

Q_SIGNALS:
    void entriesChanged();
    void popupRequested(QPointF windowPoint);
    void hideRequested();

private:
    QList<ViewModel::Ports::MenuEntry> shown;
    Chosen chosenHandler;
    std::optional<QPointF> waitingPopup;
};

} // namespace Corvane::Views
