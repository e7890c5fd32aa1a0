import QtQuick

// The account pages' size states by the page's width: wide, narrow, snapped. `formWidth` is
// the width their form column takes in each.
StateGroup {
    id: group
    objectName: "SizeStates"

    property Item page
    property real formWidth: 480

    states: [
        State {
            name: "WideState"
            when: group.page && group.page.width >= 720
            PropertyChanges { group.formWidth: 480 }
        },
        State {
            name: "NarrowState"
            when: group.page && group.page.width >= 500 && group.page.width < 720
            PropertyChanges { group.formWidth: group.page.width - 64 }
        },
        State {
            name: "SnappedState"
            when: group.page && group.page.width < 500
            PropertyChanges { group.formWidth: group.page.width - 24 }
        }
    ]
}
