/*
 * Test double that turns playback calls into text lines and plays nothing. Each override builds
 * its line and hands it to record(), the one place that appends to calls and may throw. QCoro
 * tasks start eagerly and no body here suspends before recording, so the line is in calls once the
 * call returns, awaited or not. An exception raised in a task method stays in the task until it is
 * awaited.
 */
#pragma once

#include "viewmodel/PlaybackCommands.h"

#include <QStringList>

#include <stdexcept>

namespace Corvane::Tests {

// Records each playback operation as one line ("ContextPlayPauseButtonClick <item TYPE>",
// "ContextStopClick <streamUID>", "NavigateNextPreviouse 3 footer 1 0 1", …); with
// throwing set, each throws after recording.
class RecordingPlaybackCommands final : public ViewModel::PlaybackCommands {
public:
    QStringList calls;
    bool throwing = false;

    QCoro::Task<> ContextPlayPauseButtonClick(std::shared_ptr<Types::Base::BroadcastBaseItem> item) override
    {
        record(QStringLiteral("ContextPlayPauseButtonClick ") + (item ? item->TYPE : QStringLiteral("none")));
        // Makes the body a coroutine, which is why a throw from record() lands in the task and not
        // at the call.
        co_return;
    }
    QCoro::Task<> ContextPlayClick(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station) override
    {
        record(QStringLiteral("ContextPlayClick ") + streamOf(station));
        co_return;
    }
    QCoro::Task<> ContextStopClick(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station) override
    {
        record(QStringLiteral("ContextStopClick ") + streamOf(station));
        co_return;
    }
    QCoro::Task<> ContextPodcastPlayClick(std::shared_ptr<Types::Base::BroadcastBaseItem> podcast) override
    {
        record(QStringLiteral("ContextPodcastPlayClick ") + (podcast ? podcast->TYPE : QStringLiteral("none")));
        co_return;
    }
    QCoro::Task<> ContextPodcastStopClick(QString episodeUid, QString podcastUid) override
    {
        // An empty episodeUid still leaves its separator: "" and "p1" give two spaces before p1.
        record(QStringLiteral("ContextPodcastStopClick ") + episodeUid + u' ' + podcastUid);
        co_return;
    }
    QCoro::Task<> FooterPlayPauseStopButtonClick() override
    {
        record(QStringLiteral("FooterPlayPauseStopButtonClick"));
        co_return;
    }
    QCoro::Task<> NavigateNextPreviouse(Common::RequestType direction, QString resource, bool callFromFooter,
                                        bool currentPageIsPlayPage, bool immediatelyStartToPlay) override
    {
        // Flags are cast to int to print as 0 or 1.
        record(QStringLiteral("NavigateNextPreviouse %1 %2 %3 %4 %5")
                   .arg(qint32(direction))
                   .arg(resource)
                   .arg(int(callFromFooter))
                   .arg(int(currentPageIsPlayPage))
                   .arg(int(immediatelyStartToPlay)));
        co_return;
    }
    // No task here: with throwing set, the exception goes straight to the caller.
    void MuteUnmutePlayback() override { record(QStringLiteral("MuteUnmutePlayback")); }
    void SwitchRepeatOption() override { record(QStringLiteral("SwitchRepeatOption")); }

private:
    static QString streamOf(const std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>& station)
    {
        // A gap at any of the three levels gives "none"; an empty streamUID stays empty.
        if (!station || !station->data || !station->data->stream)
            return QStringLiteral("none");
        return station->data->stream->streamUID;
    }
    void record(const QString& line)
    {
        calls << line;
        if (throwing)
            throw std::runtime_error("playback failed");
    }
};

} // namespace Corvane::Tests
