/*
 * Writes a label item's count, followed by a singular or plural noun that depends on the item's
 * group type.
 */
#include "views/converters/CountConverter.h"

#include "types/Base/BroadcastLabelItem.h"
#include "views/converters/ConverterInput.h"
#include "views/converters/ItemInput.h"

namespace Corvane::Views {

CountConverter::CountConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant CountConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto label = ItemInput::as<Types::Base::BroadcastLabelItem>(value);
    // A value that yields no label leaves here too, so the code below can rely on a count of 1 or
    // more.
    if (!label || label->count < 1)
        return QString(u""_qs);
    // Just 1 takes the singular: "1 Station", but "2 Stations".
    const bool one = label->count == 1;
    const QString count = QString::number(label->count);
    switch (label->BroadcastGroupType) {
    case Common::BroadcastType::RADIO:
        return count + (one ? QStringLiteral(" Station") : QStringLiteral(" Stations"));
    case Common::BroadcastType::PODCAST:
        return count + (one ? QStringLiteral(" Podcast") : QStringLiteral(" Podcasts"));
    case Common::BroadcastType::EPISODE:
        return count + (one ? QStringLiteral(" Episode") : QStringLiteral(" Episodes"));
    default:
        return count;
    }
}

} // namespace Corvane::Views
