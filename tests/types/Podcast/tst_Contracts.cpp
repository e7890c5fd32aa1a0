/*
 * Runs the shared contract table over the podcast and episode records, from small list items up to
 * the views and their data. The class only supplies a fixture name and the rows; the work on each
 * record sits in the functions that contractCase makes for its type. One of them writes a
 * default-constructed record, the other reads a text and writes the result back, so a row
 * exercises both directions of the serializer.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Podcast/BroadcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

#include <QTest>

using namespace Corvane;

// Podcast and episode records.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Podcast"); }

    // Adding a contract takes its header and one row here. The type must be default-constructible,
    // since the fresh case declares a plain const T and writes it.
    QList<Tests::ContractRow> rows() const override
    {
        // Name and type are given separately and the compiler does not compare them: a row with
        // the wrong type still builds, so keep the two in step. Take care with the near twins.
        // BroadcastPodcastEpisodeDownload lives in the Episode namespace, while
        // BroadcastEpisodeDownload sits directly in Types::Podcast, and the single views have
        // ViewData partners that are types of their own.
        return {
            {QStringLiteral("BroadcastPodcastCategoryItem"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastCategoryItem>()},
            {QStringLiteral("BroadcastPodcastLanguageItem"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastLanguageItem>()},
            {QStringLiteral("BroadcastPodcastPodcastListItem"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>()},
            {QStringLiteral("BroadcastPodcastEpisodeDetailListItem"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>()},
            {QStringLiteral("BroadcastPodcastEpisodeDownload"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>()},
            {QStringLiteral("BroadcastPodcastPodcast"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastPodcast>()},
            {QStringLiteral("BroadcastPodcastEpisode"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisode>()},
            {QStringLiteral("BroadcastPodcastListView"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastListView>()},
            {QStringLiteral("BroadcastEpisodeListView"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastEpisodeListView>()},
            {QStringLiteral("BroadcastPodcastSinglePodcastView"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()},
            {QStringLiteral("BroadcastPodcastSingleEpisodeView"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>()},
            {QStringLiteral("BroadcastPodcastSingleEpisodeViewData"),
             Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>()},
            {QStringLiteral("BroadcastPodcastSinglePodcastViewData"),
             Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData>()},
            {QStringLiteral("BroadcastEpisodeDownload"),
             Tests::contractCase<Types::Podcast::BroadcastEpisodeDownload>()},
        };
    }
};

// A Q_OBJECT class defined in a source file needs its generated moc code included after the class,
// hence the include at the end.
CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
