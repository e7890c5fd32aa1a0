/*
 * Stores the new page before signalling, so a directly connected slot already reads the new value.
 */
#include "viewmodel/ActivePageModel.h"

namespace Corvane::ViewModel {

ActivePageModel::ActivePageModel(QObject* parent) : QObject(parent) {}

void ActivePageModel::SetActivePage(Common::ActivePageName value)
{
    activePage = value;
    Q_EMIT activePageChanged();
}

} // namespace Corvane::ViewModel
