/*
 * Stores each new value before emitting its signal, so a binding or slot that reads the property
 * back then gets the new state.
 */
#include "viewmodel/recordingtab/BlockParametersModel.h"

namespace Corvane::ViewModel::RecordingTab {

BlockParametersModel::BlockParametersModel(QObject* parent) : QObject(parent) {}

void BlockParametersModel::SetIsBlockExpanded(bool value)
{
    isBlockExpanded = value;
    Q_EMIT isBlockExpandedChanged();
}

void BlockParametersModel::SetItemsInBlock(int value)
{
    itemsInBlock = value;
    Q_EMIT itemsInBlockChanged();
}

} // namespace Corvane::ViewModel::RecordingTab
