/*
 * Builds the JSON text of a radio list of the requested length from nothing but the index of each
 * station. Two short word lists are cycled with remainders to give names and genres, and other
 * remainders vary the codec, bitrate and current song. Nothing is random, so the same count gives
 * the same list, and stationName() gives the name used at that place in the answer.
 */
#include "tests/support/RadioStationList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace Corvane::Tests {

namespace {

const QStringList kGenres = {QStringLiteral("Rock"),  QStringLiteral("Jazz"), QStringLiteral("Pop"),
                             QStringLiteral("Indie"), QStringLiteral("News"), QStringLiteral("Classical")};
const QStringList kWords = {QStringLiteral("Harbour"), QStringLiteral("Valley"), QStringLiteral("Night"),
                            QStringLiteral("Coast"),   QStringLiteral("Metro"),  QStringLiteral("Summit"),
                            QStringLiteral("River"),   QStringLiteral("Delta")};

} // namespace

// The word repeats every 8 stations and the genre every 6, so the pair repeats every 24; the
// number keeps the names apart: index 0 gives "Harbour Rock 1", index 24 "Harbour Rock 25". A
// negative index could fall outside the lists.
QString RadioStationList::stationName(int index)
{
    return kWords.at(index % kWords.size()) + u' ' + kGenres.at(index % kGenres.size()) + u' '
        + QString::number(index + 1);
}

QByteArray RadioStationList::answer(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        // Padded to at least four digits: i = 0 gives station-0001, i = 12344 gives station-12345.
        // The page link, the stream and the current song carry the same uid.
        const QString uid = QStringLiteral("station-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString name = stationName(i);
        QJsonArray genres{kGenres.at(i % kGenres.size())};
        // Every third station, from the first on, also gets the next genre of the list: i = 3 has
        // Indie and News.
        if (i % 3 == 0)
            genres.append(kGenres.at((i + 1) % kGenres.size()));
        // 97 and 89 share no factor, so a pair of artist and title comes back only after 8633
        // stations; i = 97 has Artist 1 with Song 9.
        data.append(QJsonObject{
            {QStringLiteral("TYPE"), 2},
            {QStringLiteral("itemID"), 10000 + i},
            {QStringLiteral("text"), name},
            {QStringLiteral("navigationURL"), QStringLiteral("/broadcast/radio/browse/HomeView/station/") + uid + u'/'},
            {QStringLiteral("stream"),
             QJsonObject{
                 {QStringLiteral("streamUID"), uid},
                 {QStringLiteral("name"), name},
                 {QStringLiteral("streamDisplayType"), i % 4 == 0 ? QStringLiteral("AAC") : QStringLiteral("MP3")},
                 {QStringLiteral("bitrate"), i % 4 == 0 ? 64 : 128},
                 {QStringLiteral("genreNames"), genres}}},
            {QStringLiteral("currentlyPlaying"),
             QJsonObject{{QStringLiteral("streamUID"), uid},
                         {QStringLiteral("artist"), QStringLiteral("Artist %1").arg(i % 97 + 1)},
                         {QStringLiteral("title"), QStringLiteral("Song %1").arg(i % 89 + 1)}}}});
    }
    // The TYPE fields must agree with the numbers given in TYPES: 1 for the list, 2 for stations,
    // 3 for breadcrumbs. A count of 0 leaves data an empty array and the rest unchanged.
    const QJsonObject root{{QStringLiteral("TYPES"),
                            QJsonObject{{QStringLiteral("jData.broadcast.radio.BrowseListView"), 1},
                                        {QStringLiteral("jData.broadcast.radio.StreamListItem"), 2},
                                        {QStringLiteral("jData.broadcast.Breadcrumb"), 3}}},
                           {QStringLiteral("TYPE"), 1},
                           {QStringLiteral("basePath"), QString::fromLatin1(BasePath)},
                           {QStringLiteral("isBackEnabled"), true},
                           {QStringLiteral("isPinned"), 0},
                           {QStringLiteral("title"), QStringLiteral("All stations")},
                           {QStringLiteral("breadcrumbs"),
                            QJsonArray{QJsonObject{{QStringLiteral("TYPE"), 3},
                                                   {QStringLiteral("text"), QStringLiteral("Radio")},
                                                   {QStringLiteral("navigationURL"), QStringLiteral("../../")}},
                                       QJsonObject{{QStringLiteral("TYPE"), 3},
                                                   {QStringLiteral("text"), QStringLiteral("All stations")},
                                                   {QStringLiteral("navigationURL"), QStringLiteral("./")}}}},
                           {QStringLiteral("data"), data}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace Corvane::Tests
