#pragma once

#include "tests/helpers/NavigationTestRig.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::Tests {

// An answer that holds view as its single view.
inline std::shared_ptr<Types::Base::BroadcastAnswer>
singleViewAnswer(std::shared_ptr<Types::Base::BroadcastSingleView> view)
{
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    answer->BroadcastSingleViewAnswer = std::move(view);
    return answer;
}

// The item navigations of the rig's pages answer with a single page each: the radio page the
// station of stream "s1", the podcast page a podcast page, the recordings page a local file.
inline void answerWithSinglePages(NavigationTestRig& rig)
{
    auto station = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    station->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    station->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    station->data->stream->streamUID = QStringLiteral("s1");
    rig.radio().navigationResult = ViewModel::NavigationTuple{rig.vm.get(), singleViewAnswer(station), {}};
    rig.podcast().navigationResult = ViewModel::NavigationTuple{
        rig.vm.get(),
        singleViewAnswer(std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()),
        {}};
    rig.record().navigationResult = ViewModel::NavigationTuple{
        rig.vm.get(), singleViewAnswer(std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>()), {}};
}

} // namespace Corvane::Tests
