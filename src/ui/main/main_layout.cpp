#include "ui/main/main_layout.h"

#include <algorithm>

#include "console/control_codes.h"

namespace veldar::ui {

int StripWidthFor(int clientWidth) { return std::max(kMinStripWidth, clientWidth * 2 / 21); }

int StripHeightFor(int clientHeight) { return std::max(kMinStripHeight, clientHeight - 110); }

int SidePanelXIn(int clientWidth, int stripWidth) {
    return std::max(0, std::min(SidePanelX(stripWidth), clientWidth - stripWidth - 4));
}

std::vector<int> PageStrips(Page page) {
    std::vector<int> strips;
    switch (page) {
        case Page::Inputs1To8:
            for (int i = 0; i < 8; ++i) strips.push_back(i);
            break;
        case Page::Inputs9To16:
            for (int i = 8; i < 16; ++i) strips.push_back(i);
            break;
        case Page::Effects:
            strips = {16, 17};
            break;
        case Page::Outputs:
            for (int o = 0; o < kOutputStripCount; ++o) strips.push_back(kFirstOutputStrip + o);
            break;
    }
    return strips;
}

std::optional<int> ShownOutputStrip(int shownOutput) {
    // The button numbers count the outputs from 1: "LR" is MAIN (output 0), whose fader and
    // MUTE drive both sides; output 1 is MAIN's second side and has no controls of its own.
    if (shownOutput == 1 || (shownOutput >= 3 && shownOutput <= 8)) {
        return kFirstOutputStrip + shownOutput - 1;
    }
    return std::nullopt;
}

int ClampRowOffset(int offset, int count) {
    return std::clamp(offset, 0, std::max(0, count - kVisibleStripSlots));
}

}  // namespace veldar::ui
