/*
 * Keeps the two search texts and the flag, and emits each change signal after the store, so a slot
 * reading the property back gets the new value.
 */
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

void SearchModel::ClearRadioSearchQuery()
{
    // The setter emits even for an equal value; without this test, clearing an empty text would
    // notify.
    if (!radioSearchQuery.isEmpty())
        SetRadioSearchQuery(QStringLiteral(""));
}

void SearchModel::ClearPodcastSearchQuery()
{
    if (!podcastSearchQuery.isEmpty())
        SetPodcastSearchQuery(QStringLiteral(""));
}

} // namespace Corvane::ViewModel
