#pragma once

#include <QString>
#include <QtGlobal>

namespace Corvane::Common::ShoutCast {

// One song boundary as the server reported it, in stream bytes.
class CutPosition {
public:
    qint64 BytecountLocal = 0;
    qint64 Bytecount = 0;
    QString CharacteristicSequence;
};

// One song being cut: made by its begin event, completed by its end event.
class CutObject {
public:
    bool IsCompleted = false;
    QString StreamUID;
    QString SongID;
    QString Tagstring;
    CutPosition BeginPosition;
    CutPosition EndPosition;
};

} // namespace Corvane::Common::ShoutCast
