#pragma once

#include "platform/core/Event.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/json/Contract.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Types::Base {

// One page of tiles as the server returns it for a browse request: base of every list page.
// Data, IsFavorite and IsPinned notify; everything else changes silently.
class BroadcastListView {
public:
    static const Json::Contract<BroadcastListView>& contract();
    virtual ~BroadcastListView() = default;

    Platform::Event<QString> PropertyChanged;

    const std::optional<QList<std::shared_ptr<BroadcastBaseItem>>>& Data() const { return data; }
    void setData(const std::optional<QList<std::shared_ptr<BroadcastBaseItem>>>& value);
    qint32 IsFavorite() const { return isFavorite; }
    void setIsFavorite(qint32 value);
    qint32 IsPinned() const { return isPinned; }
    void setIsPinned(qint32 value);

    QString TYPE;
    QString basePath;
    QString resource;
    qint32 revision = 0;
    bool isBackEnabled = false;
    bool isNextEnabled = false;
    bool isPreviousEnabled = false;
    // 1 means pinned, any other value not.
    qint32 isPinned = -1;
    // 1 means favourite, any other value not.
    qint32 isFavorite = -1;
    QString title;

private:
    // Reached through Data only.
    std::optional<QList<std::shared_ptr<BroadcastBaseItem>>> data = QList<std::shared_ptr<BroadcastBaseItem>>{};
};

} // namespace Corvane::Types::Base
