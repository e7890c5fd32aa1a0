#pragma once

#include <QString>

// The demo's saved files, so that the recordings page has something to show: when the
// recordings folder holds nothing, a short tagged song and a continuous recording go there and
// a downloaded episode into the episodes folder, made with sox, lame and ffmpeg. A folder that
// holds anything is left alone.
class DemoRecordings {
public:
    // What was seeded, or why nothing was ("" when the folder was not empty).
    static QString seed(const QString& recordingsFolder, const QString& episodesFolder);
};
