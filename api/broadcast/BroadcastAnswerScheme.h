#pragma once

#include "api/broadcast/BroadcastAnswerText.h"
#include "api/broadcast/BroadcastHelper.h"
#include "common/ItemKinds.h"
#include "types/Base/BroadcastBaseItem.h"

#include <QList>

#include <functional>
#include <memory>

namespace Corvane::Api::Broadcast {

// How every answer factory turns an answer into a list view and its items into records.
class BroadcastAnswerScheme {
public:
    using Items = QList<std::shared_ptr<Types::Base::BroadcastBaseItem>>;
    // The record of one element of the given type name, fixed up; null to skip it.
    using RowReader = std::function<std::shared_ptr<Types::Base::BroadcastBaseItem>(
        const QString& typeName, const BroadcastAnswerText::Element& element)>;

    BroadcastAnswerScheme() = delete;

    // Every element through its row, in order; an alias the table lacks fails the answer
    // (MissingTypeError). The items get the group type and their positions.
    static Items ParseItems(const BroadcastAnswerText& answer, const BroadcastTypesDictionary& types,
                            Common::BroadcastType groupType, const RowReader& row);
    // The same items as read, without the group type and the positions.
    static Items ReadItems(const BroadcastAnswerText& answer, const BroadcastTypesDictionary& types,
                           const RowReader& row);
    // Gives every item the group type and numbers the list.
    static void MarkItems(Items& items, Common::BroadcastType groupType);

    // The view read from the answer with the items as its Data.
    template <typename V> static std::shared_ptr<V> BuildListView(const BroadcastAnswerText& answer, Items items)
    {
        auto view = answer.readView<V>();
        view->setData(std::move(items));
        return view;
    }

    // The element read as R when the row's type name is typeName.
    template <typename R>
    static std::shared_ptr<R> Read(const BroadcastAnswerText& answer, const BroadcastAnswerText::Element& element)
    {
        return answer.readElement<R>(element);
    }

    // The layout style of item lists: "" in the list layout, otherwise "normal".
    static QString LayoutStyle();
};

} // namespace Corvane::Api::Broadcast
