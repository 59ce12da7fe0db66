// The panels that can take the strip area's place.
#pragma once

namespace veldar::ui {

enum Overlay : int {
    kNoOverlay = 0,
    kDeviceOverlay = 1,
    kMuteSetupOverlay = 2,
    kViewSetupOverlay = 3,
    kControlSetupOverlay = 4,
    kPhantomOverlay = 5,
};
inline constexpr Overlay kOverlayPanels[] = {kDeviceOverlay, kMuteSetupOverlay, kViewSetupOverlay,
                                             kControlSetupOverlay, kPhantomOverlay};

}  // namespace veldar::ui
