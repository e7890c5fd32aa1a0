/*
 * Maps a page's width and height to layout states and sizes, without keeping any state of its own.
 * GetPageContentStates comes first, and its result feeds the state names and VideoElementSize; the
 * tile width is computed independently from the raw size.
 */
#include "views/pages/EpisodeLayout.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Views {

namespace {

// Truncates toward zero, so 337.9 gives 337.
int whole(double value) { return static_cast<int>(std::trunc(value)); }

} // namespace

std::optional<EpisodeLayout::States> EpisodeLayout::GetPageContentStates(double width, double height, bool phone)
{
    if (height < 0)
        return std::nullopt;
    const double a = phone ? 480 : 500;
    const double b = phone ? 600 : 620;
    const double c = phone ? 820 : 900;
    // Each limit belongs to the band above it. On a desktop 499 is State25, 500 is State50, 620 is
    // State75 and 900 is State100. State0 is not produced here.
    const ContentStates content = height < a ? ContentStates::State25
        : height < b                         ? ContentStates::State50
        : height < c                         ? ContentStates::State75
                                             : ContentStates::State100;
    const ColumnStates column
        = !phone && width >= TWO_COLUMNS_FROM ? ColumnStates::TwoColumn : ColumnStates::OneColumn;
    return States{column, content};
}

QString EpisodeLayout::ColumnStateName(ColumnStates state)
{
    return state == ColumnStates::TwoColumn ? QStringLiteral("VisualTwoColumnTrigger")
                                            : QStringLiteral("VisualOneColumnTrigger");
}

QString EpisodeLayout::ContentStateName(ContentStates state)
{
    switch (state) {
    case ContentStates::State25: return QStringLiteral("VisualState25Trigger");
    case ContentStates::State50: return QStringLiteral("VisualState50Trigger");
    case ContentStates::State75: return QStringLiteral("VisualState75Trigger");
    case ContentStates::State100: return QStringLiteral("VisualState100Trigger");
    case ContentStates::State0: break;
    }
    return {};
}

int EpisodeLayout::EpisodeTileWidth(double width, double height, const QMarginsF& padding, bool phone,
                                    double defaultWidth)
{
    if (!phone)
        return whole(defaultWidth);
    // With 10 of padding on both sides, a phone of 800 by 400 has 800 - 20 - 12 = 768 of room and
    // gets tiles of 384; at 400 by 800 the tile is 368. A square page counts as portrait.
    const double room = width - (padding.left() + padding.right()) - 12;
    return whole(whole(height) < whole(width) ? room * 0.5 : room);
}

QSize EpisodeLayout::VideoElementSize(double width, States states)
{
    const int w = whole(width);
    // The height follows the aspect ratio up to the default height: a width of 400 gives 224,
    // while 600 would give 337 and is cut to 308.
    const QSize scaled(w, std::min(whole(w / ASPECT_RATIO_COEFFICIENT), DEFAULT_VIDEO_ELEMENT_HEIGHT));
    const QSize small(SMALL_VIDEO_ELEMENT_SIZE, SMALL_VIDEO_ELEMENT_SIZE);
    // Tested before the columns, so a low page gets the small square even when it is wide enough
    // for two columns.
    if (states.content == ContentStates::State25 || states.content == ContentStates::State0)
        return small;
    if (states.column == ColumnStates::TwoColumn)
        return {DEFAULT_VIDEO_ELEMENT_WIDTH, states.content == ContentStates::State100 ? DEFAULT_VIDEO_ELEMENT_HEIGHT
                                                                                        : MEDIUM_VIDEO_ELEMENT_HEIGHT};
    if (states.content == ContentStates::State50)
        return {w, MEDIUM_VIDEO_ELEMENT_HEIGHT};
    // Left for one column in State75 and State100.
    return scaled;
}

} // namespace Corvane::Views
