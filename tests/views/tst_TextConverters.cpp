/*
 * Calls the view converters directly, without a QML engine, and compares what they return for
 * given QVariant inputs. A converter takes a value and a parameter, {} where none is given, and
 * answers with a QVariant that many checks read as text. The helpers span() and label() wrap
 * inputs in the types the converters unpack. Larger sets of cases run as data rows, the others as
 * plain comparisons in sequence, where the first mismatch ends the test function.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Base/BroadcastLabelItem.h"
#include "views/converters/AgeConverter.h"
#include "views/converters/CountConverter.h"
#include "views/converters/CurrentPositionConverter.h"
#include "views/converters/EpisodeCountConverter.h"
#include "views/converters/FavUnfavTextDueStateConverter.h"
#include "views/converters/FromBollToVisibilityConverter.h"
#include "views/converters/FromIntToStringFormatAgeConverter.h"
#include "views/converters/FromItemPositionToBorderForm.h"
#include "views/converters/FromItemsCountInBlockToVisibilityConverter.h"
#include "views/converters/FromLabelTypeToColorConverter.h"
#include "views/converters/FromLabelTypeToPathConverter.h"
#include "views/converters/FromNullToVisibilityConverter.h"
#include "views/converters/FromStringToComboboxitemConverter.h"
#include "views/converters/FromTimeSpanToStringConverter.h"
#include "views/converters/FullTitleNameConverter.h"
#include "views/converters/GenreListConverter.h"
#include "views/converters/LatestBreadcrumdsConverter.h"
#include "views/converters/MaxPositionConverter.h"
#include "views/converters/PositionConverter.h"
#include "views/converters/StationCountConverter.h"
#include "views/converters/TimeSpan.h"
#include "views/converters/TimeSpanToStringConverter.h"
#include "views/converters/Visibility.h"
#include "views/skin/Skin.h"

#include <QColor>
#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Common;
using namespace std::chrono_literals;
using Corvane::Types::Base::BroadcastBaseItem;
using Corvane::Types::Base::BroadcastCurrentPlaying;
using Corvane::Types::Base::BroadcastLabelItem;

namespace {

// Converts the chrono literals of the callers to the unit of TimeSpan::Value before wrapping,
// because a QVariant remembers the exact type it was given.
QVariant span(TimeSpan::Value value)
{
    return QVariant::fromValue(value);
}

// The pointer is cast to the base item before it is wrapped. A QVariant holding a shared_ptr to
// the label type would be a different type from one holding a shared_ptr to the base.
QVariant label(BroadcastType type, int count)
{
    auto item = std::make_shared<BroadcastLabelItem>();
    item->BroadcastGroupType = type;
    item->count = count;
    return QVariant::fromValue(std::shared_ptr<BroadcastBaseItem>(item));
}

const QVariant visible = QVariant::fromValue(Visibility::Visible);
const QVariant collapsed = QVariant::fromValue(Visibility::Collapsed);

} // namespace

class TestTextConverters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeSpanTexts_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("text");
        // The sum is 90061 seconds, one day plus 01:01:01; the day is left out, not added to the
        // hours as 25.
        QTest::newRow("a day, an hour, a minute, a second drops the day") << span(86400s + 3600s + 61s) << QStringLiteral("01:01:01");
        QTest::newRow("negative gives the empty text") << span(-5s) << QString();
        QTest::newRow("none gives the empty text") << QVariant() << QString();
        // A string is accepted in place of a span and is parsed first, so its text comes back in
        // the same form.
        QTest::newRow("a span's text reads as the span") << QVariant(QStringLiteral("00:01:00")) << QStringLiteral("00:01:00");
    }
    void timeSpanTexts()
    {
        QFETCH(QVariant, input);
        QFETCH(QString, text);
        QCOMPARE(TimeSpanToStringConverter().Convert(input, {}).toString(), text);
    }

    void positionTexts()
    {
        // The part before the dot is the day count, and it is dropped here just as for a typed
        // span.
        QCOMPARE(CurrentPositionConverter().Convert(QStringLiteral("1.02:03:04"), {}).toString(), QStringLiteral("02:03:04"));
        QCOMPARE(MaxPositionConverter().Convert(QStringLiteral("00:10:00"), {}).toString(), QStringLiteral("00:10:00"));
        QCOMPARE(MaxPositionConverter().Convert(QVariant(), {}).toString(), QString());
        // 3725 seconds are one hour (3600), two minutes (120) and five seconds.
        QCOMPARE(FromTimeSpanToStringConverter().Convert(span(3725s), {}).toString(), QStringLiteral("01:02:05"));
    }

    void positionRoundTrip()
    {
        PositionConverter converter;
        // The position is in seconds and the span counts microseconds, so 90.5 becomes 90,500,000
        // and converts back without loss.
        const QVariant back = converter.ConvertBack(90.5, {});
        QCOMPARE(back.value<TimeSpan::Value>(), TimeSpan::Value(90'500'000));
        QCOMPARE(converter.Convert(back, {}), QVariant(90.5));
        // A missing span reads as position zero, a usable number, where the text converters give
        // an empty text.
        QCOMPARE(converter.Convert(QVariant(), {}), QVariant(0.0));
        // The fraction after the seconds survives parsing: one minute and 30.5 seconds make 90.5.
        QCOMPARE(converter.Convert(QStringLiteral("00:01:30.5"), {}), QVariant(90.5));
    }

    void ages_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("text");
        // Taking the hour out of 3725 leaves 125 seconds, shown as 02:05. The time span converters
        // above keep the hour for the same length.
        QTest::newRow("3725 drops the hour") << QVariant(3725) << QStringLiteral("02:05");
        QTest::newRow("59") << QVariant(59) << QStringLiteral("00:59");
        QTest::newRow("no number") << QVariant(QStringLiteral("x")) << QString();
    }
    void ages()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, text);
        QCOMPARE(AgeConverter().Convert(seconds, {}).toString(), text);
        // Both age converters have to agree on every row, so a change to the format of one needs
        // the same change in the other.
        QCOMPARE(FromIntToStringFormatAgeConverter().Convert(seconds, {}).toString(), text);
    }

    void counts_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("one station") << label(BroadcastType::RADIO, 1) << QStringLiteral("1 Station");
        QTest::newRow("two stations") << label(BroadcastType::RADIO, 2) << QStringLiteral("2 Stations");
        QTest::newRow("one podcast") << label(BroadcastType::PODCAST, 1) << QStringLiteral("1 Podcast");
        QTest::newRow("episodes") << label(BroadcastType::EPISODE, 4) << QStringLiteral("4 Episodes");
        // The group type chooses the noun, and the dashboard type has none, so the number stands
        // alone.
        QTest::newRow("dashboard: the count alone") << label(BroadcastType::DASHBOARD, 3) << QStringLiteral("3");
        // Zero gives no text at all, not "0 Stations".
        QTest::newRow("zero: empty") << label(BroadcastType::RADIO, 0) << QString();
        // A bare number holds no item to take a count from, so the result is empty and not "5".
        QTest::newRow("no item") << QVariant(5) << QString();
    }
    void counts()
    {
        QFETCH(QVariant, item);
        QFETCH(QString, text);
        QCOMPARE(CountConverter().Convert(item, {}).toString(), text);
    }

    void stationAndEpisodeCounts()
    {
        StationCountConverter stations;
        QCOMPARE(stations.Convert(0, QStringLiteral("radio")).toString(), QString());
        QCOMPARE(stations.Convert(1, QStringLiteral("podcast")).toString(), QStringLiteral("1 Podcast"));
        QCOMPARE(stations.Convert(2, QStringLiteral("radio")).toString(), QStringLiteral("2 Stations"));
        // The noun comes from the parameter. With an unknown or missing one the text is empty even
        // though the count is 5.
        QCOMPARE(stations.Convert(5, QStringLiteral("album")).toString(), QString());
        QCOMPARE(stations.Convert(5, QVariant()).toString(), QString());
        EpisodeCountConverter episodes;
        QCOMPARE(episodes.Convert(1, {}).toString(), QStringLiteral("1 episodes"));
        QCOMPARE(episodes.Convert(0, {}).toString(), QString());
    }

    void favourTexts()
    {
        FavUnfavTextDueStateConverter converter;
        // The value picks the verb, 1 for "Unfavor" and 0 for "Favor", and the parameter picks the
        // noun. "episode" is worded as a podcast, and without a parameter the verb stands alone.
        QCOMPARE(converter.Convert(1, QStringLiteral("radio")).toString(), QStringLiteral("Unfavor station"));
        QCOMPARE(converter.Convert(0, QStringLiteral("episode")).toString(), QStringLiteral("Favor podcast"));
        QCOMPARE(converter.Convert(1, QVariant()).toString(), QStringLiteral("Unfavor"));
    }

    void fullTitles_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QStringLiteral("A") << QStringLiteral("T") << QStringLiteral("A - T");
        // The dash depends on either part being present: an empty artist still gives " - T", while
        // two empty parts give no dash.
        QTest::newRow("an empty artist keeps the dash") << QString() << QStringLiteral("T") << QStringLiteral(" - T");
        QTest::newRow("both empty") << QString() << QString() << QString();
    }
    void fullTitles()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, text);
        auto playing = std::make_shared<BroadcastCurrentPlaying>();
        // QString tells null from empty, so the null strings of the rows are turned into empty
        // ones before they reach the setters.
        playing->setArtist(artist.isNull() ? QStringLiteral("") : artist);
        playing->setTitle(title.isNull() ? QStringLiteral("") : title);
        QCOMPARE(FullTitleNameConverter().Convert(QVariant::fromValue(playing), {}).toString(), text);
    }

    void listsAndFallbacks()
    {
        GenreListConverter genres;
        QCOMPARE(genres.Convert(QStringList{}, {}).toString(), QString());
        QCOMPARE(genres.Convert(QStringList{QStringLiteral("Jazz")}, {}).toString(), QStringLiteral("Jazz"));
        // The separator goes between entries only, so a single genre carries no slash.
        QCOMPARE(genres.Convert(QStringList{QStringLiteral("Jazz"), QStringLiteral("Soul")}, {}).toString(), QStringLiteral("Jazz / Soul"));
        LatestBreadcrumdsConverter breadcrumbs;
        QCOMPARE(breadcrumbs.Convert(QStringLiteral("Rock"), {}).toString(), QStringLiteral("Rock"));
        // The result is either a breadcrumb text or, for an empty one, the address of the logo
        // image, so a user of this converter has to handle both.
        QCOMPARE(breadcrumbs.Convert(QStringLiteral(""), {}).toString(), QStringLiteral("qrc:/Images/corvanelogo.png"));
    }

    void labelStylesUseTheSkin()
    {
        // The skin is fetched without an owning object. Expected values are read from it rather
        // than written out, so a changed colour or icon in the skin does not break this test.
        const Skin& skin = Skin::forObject(nullptr);
        QCOMPARE(FromLabelTypeToColorConverter().Convert(QStringLiteral("recordinghome"), {}).value<QColor>(),
                 skin.color(QStringLiteral("Brush_NavigationMenu_music_Background")));
        // An unknown label type comes back unchanged as a string, not as a fallback colour.
        QCOMPARE(FromLabelTypeToColorConverter().Convert(QStringLiteral("fancy"), {}), QVariant(QStringLiteral("fancy")));
        QCOMPARE(FromLabelTypeToPathConverter().Convert(QStringLiteral("signinhome"), {}).toString(), skin.icon(QStringLiteral("ic_login")));
    }

    void layoutAndVisibility()
    {
        // The added parentheses keep the preprocessor from splitting the braced value into several
        // macro arguments at its commas.
        QCOMPARE(FromItemPositionToBorderForm().Convert(2, {}).value<Thickness>(), (Thickness{0, 0, 0, 1}));
        QCOMPARE(FromItemPositionToBorderForm().Convert(4, {}).value<Thickness>(), (Thickness{}));
        // The limit lies between these two counts: 150 is still collapsed, and 151 is the first to
        // be visible.
        QCOMPARE(FromItemsCountInBlockToVisibilityConverter().Convert(150, {}), collapsed);
        QCOMPARE(FromItemsCountInBlockToVisibilityConverter().Convert(151, {}), visible);
        // Without a parameter the answer is inverted, so false shows the element. The parameter
        // "direct" turns the inversion off; the null converter follows the same scheme, with null
        // in the role of false.
        QCOMPARE(FromBollToVisibilityConverter().Convert(false, {}), visible);
        QCOMPARE(FromBollToVisibilityConverter().Convert(true, {}), collapsed);
        QCOMPARE(FromBollToVisibilityConverter().Convert(true, QStringLiteral("direct")), visible);
        QCOMPARE(FromNullToVisibilityConverter().Convert(QVariant(), QStringLiteral("direct")), collapsed);
        QCOMPARE(FromNullToVisibilityConverter().Convert(QVariant(), {}), visible);
    }

    void passThroughBothWays()
    {
        FromStringToComboboxitemConverter converter;
        QCOMPARE(converter.Convert(QStringLiteral("de"), {}), QVariant(QStringLiteral("de")));
        QCOMPARE(converter.ConvertBack(QStringLiteral("de"), {}), QVariant(QStringLiteral("de")));
    }

    void missingBackConversionIsLoggedAndUnset()
    {
        // The capture has to exist before the call, or the message would be logged with nothing
        // collecting it. One message and an invalid QVariant are the agreed answer for a converter
        // that has no way back.
        Corvane::Tests::DiagnosticCapture capture;
        QCOMPARE(TimeSpanToStringConverter().convertBack(QStringLiteral("00:00:01")), QVariant());
        QCOMPARE(capture.shortTexts().size(), 1);
    }
};

CORVANE_TEST_MAIN(TestTextConverters)
#include "tst_TextConverters.moc"
