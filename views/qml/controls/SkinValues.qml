pragma Singleton
import QtQuick
import Corvane.Views

// The skin values that every tile and row reads, looked up once per engine rather than once
// per delegate. A delegate's binding on one of these typed properties is compiled; a lookup in
// the skin's key maps runs in the script engine, a cost that 1,000 tiles pay 20 times each.
// They follow a change of skin like the maps they read.
QtObject {
    readonly property real tileSize: Skin.sizes["Size_Tile"]
    readonly property real tileDesktopMargin: Skin.thickness("Thickness_Tile_Desktop_Margin").left
    readonly property real radius: Skin.sizes["Size_Radius"]
    readonly property real icon: Skin.sizes["Size_Icon"]
    readonly property real iconLarge: Skin.sizes["Size_IconLarge"]
    readonly property real spacing: Skin.sizes["Size_Spacing"]
    readonly property real fontBody: Skin.sizes["Size_FontBody"]
    readonly property real fontSmall: Skin.sizes["Size_FontSmall"]
    readonly property real listRow: Skin.sizes["Size_ListRow"]
    readonly property int stateChange: Skin.sizes["Duration_StateChange"]
    readonly property color foreground: Skin.colors["Color_Foreground"]
    readonly property color foregroundSecondary: Skin.colors["Color_ForegroundSecondary"]
    readonly property color tileBackground: Skin.colors["Brush_Tile_Background"]
}
