#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QString>

namespace Corvane::Views {

// Active while `typeName` is not blank and names a type known to the meta-type system.
class IsTypePresentStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString typeName READ TypeName WRITE SetTypeName NOTIFY typeNameChanged FINAL)

public:
    explicit IsTypePresentStateTrigger(QObject* parent = nullptr);

    QString TypeName() const { return m_typeName; }
    void SetTypeName(const QString& value);

Q_SIGNALS:
    void typeNameChanged();

private:
    QString m_typeName = QStringLiteral("");
};

} // namespace Corvane::Views
