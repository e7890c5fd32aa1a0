#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// What a composite keeps on each plain StateTrigger member: the token of its watch on
// that member's activity, 0 while it watches none.
class CompositeStateTriggerAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qint64 registrationToken READ RegistrationToken WRITE SetRegistrationToken NOTIFY registrationTokenChanged FINAL)

public:
    explicit CompositeStateTriggerAttached(QObject* parent = nullptr);

    qint64 RegistrationToken() const { return m_registrationToken; }
    void SetRegistrationToken(qint64 value);

Q_SIGNALS:
    void registrationTokenChanged();

private:
    qint64 m_registrationToken = 0;
};

} // namespace Corvane::Views
