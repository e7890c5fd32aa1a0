/*
 * Holds the one shared colour record, built on the first call.
 */
#include "views/attached/TitleBarColors.h"

namespace Corvane::Views {

TitleBarColors& TitleBarColors::Current()
{
    static TitleBarColors colors;
    return colors;
}

} // namespace Corvane::Views
