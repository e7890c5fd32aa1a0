#pragma once

#include "viewmodel/ports/MenuPresenter.h"

#include <QPointF>
#include <QVariant>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// The right tap or the start of a hold on an item of a list page. The user interface hands
// over the data of the delegate under the pointer: a list item
// (std::shared_ptr<BroadcastBaseItem>) or a home group (std::shared_ptr<BroadcastHomeGroupStructure>),
// whose header item then stands for it. Anything else, or a group without header item,
// shows nothing. Stateless; UI thread only.
class ItemsContextShower {
public:
    ItemsContextShower() = delete;

    // Only when isPointerPressed: empties the shared menu, builds the page's entries for the
    // item and, when there are any, shows them at position (relative to the app window);
    // chosen gets the entry the user picks; without one it goes to the registry's context
    // command.
    static void ItemsRightClick(const QVariant& delegateData, QPointF position, bool isPointerPressed,
                                const CorvaneViewModel& corvaneViewModel, const QString& pageName,
                                Ports::MenuPresenter& menu, Ports::MenuPresenter::Chosen chosen);

private:
    static void CreateAndShowContext(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item, QPointF point,
                                     bool isPointerPressed, const CorvaneViewModel& corvaneViewModel,
                                     const QString& pageName, Ports::MenuPresenter& menu,
                                     Ports::MenuPresenter::Chosen chosen);
};

} // namespace Corvane::ViewModel
