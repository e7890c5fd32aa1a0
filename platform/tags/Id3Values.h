#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corvane::Platform {

struct Id3Picture {
    QByteArray mimeType;
    int pictureType = 0;
    QByteArray data;
};

// The frames of one ID3v2 tag that the app writes and reads. Null texts are absent frames.
struct Id3Values {
    QString title;
    QString artist;
    QString album;
    QList<Id3Picture> pictures;
    // Texts of the comment frames in file order.
    QStringList comments;
};

// What a file holds at its ends.
struct Id3Contents {
    bool hasId3v1 = false;
    bool hasId3v2 = false;
    // The frames of the ID3v2 tag when there is one.
    Id3Values id3v2;
};

} // namespace Corvane::Platform
