import QtQuick
import Corvane.Views

// The playback status in the header of a station or file page.
PlaybackStatusControl {
    ringSize: SkinValues.iconLarge
    fontSize: SkinValues.fontBody
}
