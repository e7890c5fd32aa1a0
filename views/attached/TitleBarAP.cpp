/*
 * Makes a new colour holder per call, owned by the object it is attached to.
 */
#include "views/attached/TitleBarAP.h"

namespace Corvane::Views {

TitleBarAPAttached* TitleBarAP::qmlAttachedProperties(QObject* object)
{
    return new TitleBarAPAttached(object);
}

} // namespace Corvane::Views
