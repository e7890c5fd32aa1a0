#pragma once

#include <QByteArray>
#include <QString>

namespace Corvane::Tests {

// A radio list answer of many stations, made when asked rather than kept as a file: the list
// view of a genre with `count` stations, each with its own uid, name, genres, stream type and
// current song, linked to a station page under the base path.
class RadioStationList {
public:
    static constexpr const char* BasePath = "/broadcast/radio/browse/HomeView/Genre/All/";

    static QByteArray answer(int count);
    // The name of the station at that place of the list, counted from 0.
    static QString stationName(int index);
};

} // namespace Corvane::Tests
