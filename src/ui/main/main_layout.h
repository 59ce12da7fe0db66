// Where the main window puts its strips, side panel and overlays: pixel arithmetic only.
#pragma once

#include <optional>
#include <vector>

namespace veldar::ui {

inline constexpr int kMinStripWidth = 120;
inline constexpr int kMinStripHeight = 700;
inline constexpr int kStripGap = 2;
inline constexpr int kVisibleStripSlots = 8;
inline constexpr int kStripTop = 80;  // below the top bar

// w = W x 2 / 21, at least 120.
int StripWidthFor(int clientWidth);
// H - 110, at least 700.
int StripHeightFor(int clientHeight);
inline int StripX(int slot, int stripWidth) { return slot * (stripWidth + kStripGap); }
inline int ShownOutputX(int stripWidth) { return 8 * stripWidth + 16; }
inline int SidePanelX(int stripWidth) { return 9 * stripWidth + 18; }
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
