/*
 * Looks the name up in the meta-type registry on each change; surrounding spaces are ignored for
 * the lookup but stay in the property.
 */
#include "views/triggers/IsTypePresentStateTrigger.h"

#include <QMetaType>

namespace Corvane::Views {

IsTypePresentStateTrigger::IsTypePresentStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void IsTypePresentStateTrigger::SetTypeName(const QString& value)
{
    // Null and empty strings compare equal, hence the second test.
    if (value == m_typeName && value.isNull() == m_typeName.isNull())
        return;
    m_typeName = value;
    const QString name = value.trimmed();
    SetIsActive(!name.isEmpty() && QMetaType::fromName(name.toUtf8()).isValid());
    Q_EMIT typeNameChanged();
}

} // namespace Corvane::Views
