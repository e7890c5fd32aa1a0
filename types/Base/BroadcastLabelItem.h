#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QString>

namespace Corvane::Types::Base {

// A labelled tile: base of every tile record. UID is overridable so that a tile can keep its
// identifier in a member of its own.
class BroadcastLabelItem : public BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastLabelItem>& contract();

    virtual const QString& UID() const { return m_UID; }
    virtual void setUID(const QString& value) { m_UID = value; }

    qint32 count = 0;
    QString logo;
    qint32 w = 0;
    qint32 h = 0;
    QString navigationTargetType;
    bool isDragSource = false;
    // ARGB hex text, such as "#FF396E00".
    QString color;

private:
    QString m_UID;
};

} // namespace Corvane::Types::Base
