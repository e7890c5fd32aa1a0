#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// Which backend draws server web content: the markup of the web engine view when the build
// has the engine and its sandbox can run here, else an empty address and the native card.
class WebContentBackend : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl engine READ engine CONSTANT FINAL)

public:
    explicit WebContentBackend(QObject* parent = nullptr);

    QUrl engine() const { return m_engine; }

private:
    QUrl m_engine;
};

} // namespace Corvane::Views
