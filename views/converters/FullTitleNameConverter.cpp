/*
 * Builds a display line from the artist and title of a broadcast's current item.
 */
#include "views/converters/FullTitleNameConverter.h"

#include "types/Base/BroadcastCurrentPlaying.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FullTitleNameConverter::FullTitleNameConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FullTitleNameConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // The type must match this shared_ptr exactly; any other value is treated as nothing playing.
    const auto playing = value.metaType() == QMetaType::fromType<std::shared_ptr<Types::Base::BroadcastCurrentPlaying>>()
                             ? value.value<std::shared_ptr<Types::Base::BroadcastCurrentPlaying>>()
                             : nullptr;
    if (!playing || (playing->Artist().isEmpty() && playing->Title().isEmpty()))
        return QString(u""_qs);
    // The separator stays when one part is empty: no artist and the title "News" give " - News".
    return playing->Artist() + QStringLiteral(" - ") + playing->Title();
}

} // namespace Corvane::Views
