/*
 * Stores a block's expanded flag and item count, and signals after each store, so a directly
 * connected slot reads the new value.
 */
#include "viewmodel/playback/BlockParametersModel.h"

namespace Corvane::ViewModel::Playback {

BlockParametersModel::BlockParametersModel(QObject* parent) : QObject(parent) {}

void BlockParametersModel::SetIsBlockExpanded(bool value)
{
    isBlockExpanded = value;
    Q_EMIT isBlockExpandedChanged();
}

void BlockParametersModel::SetItemsInBlock(qint32 value)
{
    itemsInBlock = value;
    Q_EMIT itemsInBlockChanged();
}

} // namespace Corvane::ViewModel::Playback
