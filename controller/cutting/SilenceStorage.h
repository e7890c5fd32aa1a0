#pragma once

#include "controller/cutting/SilencePoint.h"

#include <QList>

namespace Corvane::Controller::Stream::SilenceDetection {

// The candidates of one threshold level, quietest first.
class SilenceStorage {
public:
    QList<SilencePoint> Points;
    qint32 Threshold = 0;
};

} // namespace Corvane::Controller::Stream::SilenceDetection
