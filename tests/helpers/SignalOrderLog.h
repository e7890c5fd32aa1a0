#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

namespace Corvane::Tests {

// Records the change signals of one object in the order they were emitted, by name
// ("itemUidChanged"), to check the order of notices across properties.
class SignalOrderLog : public QObject {
    Q_OBJECT

public:
    explicit SignalOrderLog(QObject* watched)
    {
        const QMetaObject* meta = watched->metaObject();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Changed"))
                connect(watched, method, this, slot);
        }
    }

    QStringList names;
    void clear() { names.clear(); }
    int count(const QString& name) const { return int(names.count(name)); }

public Q_SLOTS:
    void record() { names.append(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name())); }
};

} // namespace Corvane::Tests
