#pragma once

#include "common/PageKinds.h"

#include <QMarginsF>
#include <QSize>
#include <QString>

#include <optional>

namespace Corvane::Views {

// The episode page's layout from its size: the height band (content state), one or two
// columns, the episode tile width and the video element's size. Pure arithmetic.
class EpisodeLayout {
public:
    enum class ColumnStates { OneColumn = 0, TwoColumn = 1 };
    using ContentStates = Common::ContentStates;

    static constexpr double ASPECT_RATIO_COEFFICIENT = 1.778;
    static constexpr int DEFAULT_VIDEO_ELEMENT_WIDTH = 548;
    static constexpr int DEFAULT_VIDEO_ELEMENT_HEIGHT = 308;
    static constexpr int MEDIUM_VIDEO_ELEMENT_HEIGHT = 192;
    static constexpr int SMALL_VIDEO_ELEMENT_SIZE = 60;
    static constexpr int TWO_COLUMNS_FROM = 900;

    struct States {
        ColumnStates column;
        ContentStates content;
    };

    // None for a height below 0 (the page keeps its content state); phones have one column.
    static std::optional<States> GetPageContentStates(double width, double height, bool phone);
    static QString ColumnStateName(ColumnStates state);
    // Empty for State0.
    static QString ContentStateName(ContentStates state);
    // Phones fill the page less the padding and 12, half of it in landscape; desktops keep
    // the skin's width.
    static int EpisodeTileWidth(double width, double height, const QMarginsF& padding, bool phone,
                                double defaultWidth);
    static QSize VideoElementSize(double width, States states);
};

} // namespace Corvane::Views
