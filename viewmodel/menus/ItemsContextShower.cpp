/*
 * Leads a right tap or hold from the delegate's data to a context menu. ItemsRightClick reduces
 * the data to one list item; CreateAndShowContext has the factory build the entries for that item
 * and page and hands them to the menu presenter. The picked entry goes to the caller's callback
 * or, without one, to the app's context command.
 */
#include "viewmodel/menus/ItemsContextShower.h"

#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"
#include "viewmodel/menus/MenuFlyoutFactory.h"

#include <QPointer>

namespace Corvane::ViewModel {

void ItemsContextShower::ItemsRightClick(const QVariant& delegateData, QPointF position, bool isPointerPressed,
                                         const CorvaneViewModel& corvaneViewModel, const QString& pageName,
                                         Ports::MenuPresenter& menu, Ports::MenuPresenter::Chosen chosen)
{
    std::shared_ptr<Types::Base::BroadcastBaseItem> item;
    // The stored type must match exactly: a shared pointer to a derived item, put into the
    // QVariant without conversion to the base pointer, is not recognised and shows nothing.
    if (delegateData.metaType() == QMetaType::fromType<std::shared_ptr<Types::Base::BroadcastBaseItem>>()) {
        item = delegateData.value<std::shared_ptr<Types::Base::BroadcastBaseItem>>();
    } else if (delegateData.metaType() == QMetaType::fromType<std::shared_ptr<BroadcastHomeGroupStructure>>()) {
        if (const auto group = delegateData.value<std::shared_ptr<BroadcastHomeGroupStructure>>())
            item = group->HeaderItem;
    }
    if (item)
        CreateAndShowContext(item, position, isPointerPressed, corvaneViewModel, pageName, menu, std::move(chosen));
}

void ItemsContextShower::CreateAndShowContext(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                              QPointF point, bool isPointerPressed,
                                              const CorvaneViewModel& corvaneViewModel, const QString& pageName,
                                              Ports::MenuPresenter& menu, Ports::MenuPresenter::Chosen chosen)
{
    // Leaves before the presenter is touched, so a call for a release does not change a menu that
    // is already showing.
    if (!isPointerPressed)
        return;
    const auto entries = MenuFlyoutFactory().CreateMenu(item, pageName, MenuFlyoutFactory::SourcesOf(corvaneViewModel));
    // No list and an empty list are treated alike: both replace the menu's content with nothing.
    if (!entries || entries->isEmpty()) {
        // The shared menu keeps no entries of an earlier request.
        menu.ShowMenu({}, point, {});
        return;
    }
    if (!chosen) {
        // The app's context command, as the registry holds it now.
        QPointer<MenuFlyoutCommand> command = corvaneViewModel.CommandsController()->ContextCommands();
        // The user picks later, when the command may be gone. The QPointer is then null and the
        // pick is dropped.
        chosen = [command](const Ports::MenuEntry& entry) {
            if (command)
                command->Execute(entry);
        };
    }
    menu.ShowMenu(*entries, point, std::move(chosen));
}

} // namespace Corvane::ViewModel
