/*
 * Checks what the small playback models hold when new and how their setters notify. Each test
 * makes its own models on the stack, so the tests share no state and can run in any order.
 * SignalOrderLog records the names of the emitted signals in order, which shows that a derived
 * value, such as an icon number or a uid, is announced before the value it comes from. The
 * data-driven tests on station and episode also run the setters on views that lack some of their
 * parts.
 */
#include "tests/helpers/SignalOrderLog.h"
#include "tests/helpers/TestMain.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"
#include "viewmodel/playback/BlockParametersModel.h"
#include "viewmodel/playback/EpisodePageUIElementsModel.h"
#include "viewmodel/playback/FooterModel.h"
#include "viewmodel/playback/PlaybackVisualizatorModel.h"
#include "viewmodel/playback/RegisterPageInputModel.h"
#include "viewmodel/playback/StationVisualizatorModel.h"
#include "viewmodel/playback/VellumbarState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Common::PlaybackCentralIcon;
using Tests::SignalOrderLog;
using namespace ViewModel::Playback;

class TestPlaybackModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule is the same for three models, but the episode model names its icon property and
    // setter differently, so the row name picks the object, the property and the call.
    void iconNumberFollowsTheIconAndIsAnnouncedFirst_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("footer") << "footer";
        QTest::newRow("episode visualizator") << "episode";
        QTest::newRow("station visualizator") << "station";
    }

    void iconNumberFollowsTheIconAndIsAnnouncedFirst()
    {
        QFETCH(QString, model);
        FooterModel footer;
        PlaybackVisualizatorModel episode;
        StationVisualizatorModel station;
        // Property reads and the signal log work on a plain QObject, so the models can share those
        // steps. The setters belong to the concrete classes and are called on the objects
        // themselves.
        QObject* watched = model == u"footer" ? static_cast<QObject*>(&footer)
                           : model == u"episode" ? static_cast<QObject*>(&episode)
                                                 : static_cast<QObject*>(&station);
        // A property name that does not exist would also read as 0 here. The later comparison with
        // 3 is what proves that the name is right and the number has moved.
        QCOMPARE(watched->property(model == u"episode" ? "playbackIconStateIndex" : "playerIconStateIndex").toInt(), 0);
        SignalOrderLog log(watched);
        if (model == u"footer")
            footer.SetPlayerIcon(PlaybackCentralIcon::PAUSE);
        else if (model == u"episode")
            episode.SetPlaybackIcon(PlaybackCentralIcon::PAUSE);
        else
            station.SetPlayerIcon(PlaybackCentralIcon::PAUSE);
        // Exactly two signals, number first. Whoever reacts to the icon signal can then already
        // read the matching number, here 3 for PAUSE.
        QCOMPARE(log.names.size(), 2);
        // The ending fits both playerIconStateIndexChanged and playbackIconStateIndexChanged.
        QVERIFY(log.names.first().endsWith(QStringLiteral("IconStateIndexChanged")));
        QCOMPARE(watched->property(model == u"episode" ? "playbackIconStateIndex" : "playerIconStateIndex").toInt(), 3);
    }

    void sameValueTwiceNotifiesTwice()
    {
        FooterModel footer;
        VellumbarState vellumbar;
        BlockParametersModel block;
        EpisodePageUIElementsModel page;
        QSignalSpy text(&footer, &FooterModel::footerFirstRowTextChanged);
        QSignalSpy opacity(&vellumbar, &VellumbarState::opacityOptionChanged);
        QSignalSpy expanded(&block, &BlockParametersModel::isBlockExpandedChanged);
        QSignalSpy lines(&page, &EpisodePageUIElementsModel::playedEpisodeDescriptionMaxLinesChanged);
        // The second pass sets what the first one has just set. A count of 2 shows that these
        // setters do not compare with the old value first, so code that relies on a repeated
        // notice keeps working.
        for (int i = 0; i < 2; ++i) {
            footer.SetFooterFirstRowText(QStringLiteral("x"));
            vellumbar.SetOpacityOption(0.1);
            block.SetIsBlockExpanded(false);
            page.SetPlayedEpisodeDescriptionMaxLines(3);
        }
        QCOMPARE(text.count(), 2);
        QCOMPARE(opacity.count(), 2);
        QCOMPARE(expanded.count(), 2);
        QCOMPARE(lines.count(), 2);
    }

    void initialValues()
    {
        const FooterModel footer;
        QVERIFY(footer.IsCentralEnabled());
        QCOMPARE(footer.PlayerIcon(), PlaybackCentralIcon::PLAY);
        const VellumbarState vellumbar;
        QVERIFY(vellumbar.BackgroundSkinVisibility());
        // QCOMPARE compares doubles with a small tolerance, so 0.1 needs no special care.
        QCOMPARE(vellumbar.OpacityOption(), 0.1);
        QCOMPARE(vellumbar.BackgroundLogo(), QString());
        const EpisodePageUIElementsModel page;
        QVERIFY(page.SelectedEpisodeNameAreaVisibility());
        QVERIFY(!page.ProgressBarVisibility());
        QCOMPARE(page.SelectedEpisodeDescriptionMaxLines(), 3);
        QVERIFY(!page.EpisodeItemsGridView());
        const BlockParametersModel block;
        QCOMPARE(block.ItemsInBlock(), 0);
        // "s" is passed only once, so the comparison shows that the sixth argument is the one that
        // reaches Captcha_solution. The two "p" arguments could not be told apart that way.
        const RegisterPageInputModel input(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("p"),
                                           QStringLiteral("p"), nullptr, QStringLiteral("s"), true, nullptr);
        QCOMPARE(input.Captcha_solution, QStringLiteral("s"));
        QVERIFY(input.TOSAccepted);
    }

    void newStationVisualizatorHasAStreamButNoUid()
    {
        const StationVisualizatorModel station;
        QCOMPARE(station.StreamUid(), QString());
        // View, data and stream are all there from the start. The checks run from the outside in,
        // so a missing link fails the test instead of being dereferenced.
        QVERIFY(station.StationView() && station.StationView()->data && station.StationView()->data->stream);
    }

    void stationViewSetsTheUidFirst_data()
    {
        // Tells how many links of the chain exist: 0 is a null view, 1 a bare view, 2 adds the
        // data and 3 adds the stream with its uid.
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("uid");
        QTest::newRow("no view gives an empty uid") << 0 << "";
        QTest::newRow("a view without data gives an empty uid") << 1 << "";
        QTest::newRow("data without a stream gives an empty uid") << 2 << "";
        QTest::newRow("a stream gives its uid") << 3 << "s9";
    }

    void stationViewSetsTheUidFirst()
    {
        QFETCH(int, parts);
        QFETCH(QString, uid);
        std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> view;
        // The steps build on each other: parts = 2 passes the first two conditions, so view->data
        // is only touched once the view exists, and the stream only once the data does.
        if (parts >= 1)
            view = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
        if (parts >= 2)
            view->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
        if (parts >= 3) {
            view->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
            view->data->stream->streamUID = QStringLiteral("s9");
        }
        StationVisualizatorModel station;
        // Attached after the model is made, so the log holds just the signals of SetStationView().
        SignalOrderLog log(&station);
        station.SetStationView(view);
        QCOMPARE(station.StreamUid(), uid);
        // The same two signals are expected in every row, also for a null view. A handler of
        // stationViewChanged can read StreamUid() and gets the uid of the new view.
        QCOMPARE(log.names, (QStringList{"streamUidChanged", "stationViewChanged"}));
    }

    void playingEpisodeSetsTheItemIdFirst_data()
    {
        // The same ladder as for the station: view, data and then the episode, which carries the
        // uid "e4".
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("uid");
        QTest::newRow("no view gives an empty id") << 0 << "";
        QTest::newRow("a view without data gives an empty id") << 1 << "";
        QTest::newRow("data without an episode gives an empty id") << 2 << "";
        QTest::newRow("an episode gives its uid") << 3 << "e4";
    }

    void playingEpisodeSetsTheItemIdFirst()
    {
        QFETCH(int, parts);
        QFETCH(QString, uid);
        std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> view;
        if (parts >= 1)
            view = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
        // Adds the data without setting an episode in it, so with parts = 2 the setter meets data
        // whose episode is missing.
        if (parts >= 2)
            view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
        if (parts >= 3) {
            view->data->episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
            view->data->episode->episodeUID = QStringLiteral("e4");
        }
        PlaybackVisualizatorModel episode;
        // A new model starts with a complete view, with both episode and podcast. The rows with
        // fewer parts therefore replace something fuller, and the setter must cope with the
        // missing links.
        QVERIFY(episode.PlayingEpisode()->data->episode && episode.PlayingEpisode()->data->podcast);
        SignalOrderLog log(&episode);
        episode.SetPlayingEpisode(view);
        QCOMPARE(episode.ItemId(), uid);
        // As with the station, the id is already up to date when the episode itself is announced,
        // whichever parts the view has.
        QCOMPARE(log.names, (QStringList{"itemIdChanged", "playingEpisodeChanged"}));
    }
};

CORVANE_TEST_MAIN(TestPlaybackModels)
#include "tst_PlaybackModels.moc"
