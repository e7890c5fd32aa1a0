#pragma once

#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

// Active while `handPreference` equals the user's hand preference, a process-wide setting
// (right-handed unless the app sets it), read when the first trigger is made. A new trigger
// is active for a right-handed user.
class UserHandPreferenceStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HandPreference handPreference READ GetHandPreference WRITE SetHandPreference NOTIFY handPreferenceChanged FINAL)

public:
    enum class HandPreference : qint32 { LeftHanded = 0, RightHanded = 1 };
    Q_ENUM(HandPreference)

    explicit UserHandPreferenceStateTrigger(QObject* parent = nullptr);

    HandPreference GetHandPreference() const { return m_handPreference; }
    void SetHandPreference(HandPreference value);

    static HandPreference UserPreference();
    // The setting; takes effect for triggers made afterwards.
    static void SetUserPreference(HandPreference value);

Q_SIGNALS:
    void handPreferenceChanged();

private:
    HandPreference m_handPreference = HandPreference::RightHanded;
};

} // namespace Corvane::Views
