#pragma once

#include <QByteArray>

namespace Corvane::Tests {

// A window's worth of the web content item, its source an alias on the root.
inline const QByteArray webContentMarkup = R"(import QtQuick
import Corvane.Views
Item {
    property alias source: content.source
    WebContent { id: content; objectName: "content"; anchors.fill: parent }
})";

} // namespace Corvane::Tests
