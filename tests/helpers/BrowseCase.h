#pragma once

#include "tests/helpers/NavigationTestRig.h"
#include "tests/support/FakeCatalogueServer.h"
#include "types/Base/BroadcastListView.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Corvane::Tests {

// A text as a JSON string (no escapes: the test texts need none).
inline QByteArray jsonText(const QString& text) { return '"' + text.toUtf8() + '"'; }

// The texts of a list view's items in order; none for a missing list.
inline QStringList itemTexts(const std::shared_ptr<Types::Base::BroadcastListView>& view)
{
    QStringList seen;
    if (view && view->Data()) {
        for (const auto& item : *view->Data())
            seen << item->text;
    }
    return seen;
}

// The targets the server saw, without the connector's time stamp.
inline QList<QByteArray> stampedTargets(const FakeCatalogueServer& server)
{
    QList<QByteArray> seen;
    for (const auto& request : server.requests()) {
        const QByteArray target = request.request.target;
        const qsizetype stamp = target.lastIndexOf("_dc=");
        seen << (stamp > 0 ? target.left(stamp - 1) : target);
    }
    return seen;
}

// A navigation rig whose page view model in that slot is a real one of type T.
template <typename T, typename Slot>
std::unique_ptr<NavigationTestRig> rigWithReal(const FakeCatalogueServer& server, const QString& pageName, Slot slot)
{
    return std::make_unique<NavigationTestRig>(server, pageName, [slot](RecordingNavigationViewModels& views) {
        views.*slot = [](ViewModel::CorvaneViewModel& vm) { return std::make_unique<T>(vm); };
    });
}

} // namespace Corvane::Tests
