// Where the main window puts its strips, side panel and overlays: pixel arithmetic only.
#pragma once

#include <optional>
#include <vector>

namespace veldar::ui {

inline constexpr int kMinStripWidth = 120;
// Low enough that a 1366x768 or 1280x800 laptop shows whole strips without scrolling.
inline constexpr int kMinStripHeight = 520;
inline constexpr int kStripGap = 2;
inline constexpr int kVisibleStripSlots = 8;
inline constexpr int kStripTop = 80;  // below the top bar

// w = W x 2 / 21, at least 120.
int StripWidthFor(int clientWidth);
// H - 110, at least kMinStripHeight.
int StripHeightFor(int clientHeight);
inline int StripX(int slot, int stripWidth) { return slot * (stripWidth + kStripGap); }
inline int ShownOutputX(int stripWidth) { return 8 * stripWidth + 16; }
inline int SidePanelX(int stripWidth) { return 9 * stripWidth + 18; }
// Where the side panel stands in a window `clientWidth` wide: beside the row when it fits,
// else pinned to the window's right edge while the row scrolls under the strip area.
int SidePanelXIn(int clientWidth, int stripWidth);
// An overlay covers x = 0 to 9w + 18.
inline int OverlayWidth(int stripWidth) { return SidePanelX(stripWidth); }

enum class Page { Inputs1To8 = 1, Inputs9To16 = 2, Effects = 3, Outputs = 4 };

// The strips of a page as the readout numbers them (inputs 0-17, outputs 18-27).
std::vector<int> PageStrips(Page page);

// The shown output: "LR" gives 1, the six buttons after it 3 to 8. The output strip it puts at
// the right of a page, or nullopt for none.
std::optional<int> ShownOutputStrip(int shownOutput);

// Scrolling a row of `count` strips: the first strip shown, kept inside the row.
int ClampRowOffset(int offset, int count);

}  // namespace veldar::ui
