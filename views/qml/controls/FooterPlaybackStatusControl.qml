import QtQuick
import Corvane.Views

// The playback status of the now-playing bar: small, beside the item's name.
PlaybackStatusControl {
    ringSize: SkinValues.icon
    fontSize: SkinValues.fontSmall
}
