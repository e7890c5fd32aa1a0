#pragma once

#include "common/AppStates.h"

#include <QString>
#include <QVariant>

namespace Corvane::Types::Base {
class BroadcastBaseItem;
class BroadcastBreadcrumb;
} // namespace Corvane::Types::Base

namespace Corvane::Views {

// The list decisions by device family (MOBILE: the phone classes, any other: desktop): the
// row template, the row container style, the breadcrumb template and the group header style
// of the home view.
class ListItemTemplateSelector {
public:
    static QString SelectTemplate(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family);
    static QString SelectContainerStyle(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family);
    // Only on the radio and the podcast page: "EnabledBreadcrumb" when the breadcrumb has a
    // navigation address (an empty one counts), "DisabledBreadcrumb" when it has none; an
    // empty key on other pages.
    static QString SelectBreadcrumb(const QString& pageName, const Types::Base::BroadcastBreadcrumb& breadcrumb);
    // A home group's header style by what the list hands over: anything but a group gives the
    // family's empty style; a group whose header item has a header type of 0-3 the family's
    // header style, 4 the empty style, any other type no style on a desktop and the empty style
    // on a phone; a group without header item no style.
    static QString SelectGroupStyle(const QVariant& group, Common::DeviceFamily family);
};

} // namespace Corvane::Views
