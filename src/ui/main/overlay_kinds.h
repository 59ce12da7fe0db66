// The panels that can take the strip area's place.
#pragma once

namespace veldar::ui {

inline constexpr int kNoOverlay = 0;
inline constexpr int kDeviceOverlay = 1;
inline constexpr int kMuteSetupOverlay = 2;
inline constexpr int kViewSetupOverlay = 3;
inline constexpr int kControlSetupOverlay = 4;
inline constexpr int kPhantomOverlay = 5;

}  // namespace veldar::ui
