#include "viewmodel/SearchModel.h"

namespace Corvane::ViewModel {

SearchModel::SearchModel(QObject* parent) : QObject(parent) {}

void SearchModel::SetIsMoovingFromSingle(bool value)
{
    isMoovingFromSingle = value;
    Q_EMIT isMoovingFromSingleChanged();
}

void SearchModel::SetRadioSearchQuery(const QString& value)
{
    radioSearchQuery = value;
    Q_EMIT radioSearchQueryChanged();
}

void SearchModel::SetPodcastSearchQuery(const QString& value)
{
    podcastSearchQuery = value;
    Q_EMIT podcastSearchQueryChanged();
}

} // namespace Corvane::ViewModel
