#pragma once

#include "views/attached/TitleBarAPAttached.h"

namespace Corvane::Views {

// The holder of the title bar's attached colours (markup: TitleBarAP.backgroundColor, …).
class TitleBarAP : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TitleBarAP holds attached properties only")
    QML_ATTACHED(Corvane::Views::TitleBarAPAttached)

public:
    static TitleBarAPAttached* qmlAttachedProperties(QObject* object);
};

} // namespace Corvane::Views
