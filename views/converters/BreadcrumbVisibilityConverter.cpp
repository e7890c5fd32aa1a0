/*
 * Decides whether a breadcrumb trail is shown by looking at the list's type and whether it has
 * entries.
 */
#include "views/converters/BreadcrumbVisibilityConverter.h"

#include "types/Base/BroadcastBreadcrumb.h"
#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

BreadcrumbVisibilityConverter::BreadcrumbVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant BreadcrumbVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    using List = QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>;
    // The metatype must match this list of shared pointers exactly, so a QVariantList with entries
    // still gives Collapsed.
    const bool any = value.metaType() == QMetaType::fromType<List>() && !value.value<List>().isEmpty();
    return QVariant::fromValue(any ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
