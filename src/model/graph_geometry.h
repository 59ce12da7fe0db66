// Where the response and transfer graphs put their plot, axes, grid, labels and markers, and
// how a dragged point turns back into values. Pixel arithmetic only; painting lives in the UI.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veldar {

// Edges in pixels; right and bottom lie one past the last pixel, so width = right - left.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const GraphRect&, const GraphRect&) = default;
};

struct GraphPoint {
    double x = 0;
    double y = 0;
};

// With axes the plot keeps a twentieth of the width on each side, a twentieth of the height
// above and a tenth below for the frequency labels; without axes it is the whole client area.
GraphRect PlotRect(const GraphRect& client, bool showAxes);

// Which point of a label's text box sits on its anchor.
enum class LabelAnchor { Centre, TopCentre, BottomCentre };

struct GraphLabel {
    GraphPoint at;
    LabelAnchor anchor = LabelAnchor::Centre;
    std::string text;
};

struct GridLine {
    GraphPoint from;
    GraphPoint to;
};

struct GraphGrid {
    std::vector<GridLine> lines;
    std::vector<GraphLabel> labels;
};

inline constexpr int kGainLabelOffset = 35;  // value labels stand this far left of the plot
inline constexpr int kAxisLabelGap = 2;      // labels under the plot start this far below it
inline constexpr int kMarkerSize = 32;       // a band marker's square
inline constexpr int kGainGridDivisions = 10;
inline constexpr int kTransferGridDivisions = 8;

// Axes of a response graph: log frequency (or linear) across, linear gain up.
struct ResponseAxes {
    double lowFrequency = 20;
    double highFrequency = 20000;
    double topGain = 15;
    double bottomGain = -15;
    bool logFrequency = true;
    bool showAxes = true;
    bool showCaptions = false;
    GraphRect client{};
    GraphRect plot{};
};

// Takes a new window size and derives the plot from it.
void SetClientRect(ResponseAxes& axes, const GraphRect& client);

double FrequencyToX(const ResponseAxes& axes, double hertz);
double GainToY(const ResponseAxes& axes, double db);
inline GraphPoint ValuesToPosition(const ResponseAxes& axes, double hertz, double db) {
    return {FrequencyToX(axes, hertz), GainToY(axes, db)};
}

struct DragValues {
    double frequency = 0;  // Hz
    double gain = 0;       // dB
};

// The values under a point; outside the plot they extend the axes. A plot without width or
// height maps everything to its low frequency and middle gain.
DragValues PositionToValues(const ResponseAxes& axes, double x, double y);
// Keeps a dragged marker inside the graph's frequency and gain ranges.
DragValues ClampToRanges(const ResponseAxes& axes, const DragValues& values);

// Horizontal lines for 10 gain divisions labelled "%d" ("%ddB" on the top line) and vertical
// lines at 20-100 Hz by 10, to 1 kHz by 100, to 10 kHz by 1000 and at 20 kHz, labelled
// "20", "100", "1K", "10K", "20K". Lines outside the frequency range are left out; labels
// only with axes shown.
GraphGrid ResponseGrid(const ResponseAxes& axes);

// The marker square centred on a point, and a band's marker text: its number for equaliser
// bands (kind 1), "H" for the high-pass (kind 2) and "L" for the low-pass (kind 3).
GraphRect MarkerRect(const GraphPoint& centre);
std::string MarkerLabel(int32_t kind, int bandNumber);

// Gate, compressor and limiter transfer graph: input level across, output level up, both
// linear in dB, and a line of three straight pieces split at two knees.
struct TransferGraph {
    double inputMinimum = -60;
    double inputMaximum = 0;
    double outputMinimum = -60;
    double outputMaximum = 0;
    double lowerKnee = -100;
    double upperKnee = -50;
    std::array<double, 3> slopes{1, 1, 1};   // below, between and above the knees
    std::array<double, 3> offsets{0, 0, 0};  // output = slope x input + offset
    bool showAxes = true;
    bool showCaptions = true;
    GraphRect client{};
    GraphRect plot{};
};

void SetClientRect(TransferGraph& graph, const GraphRect& client);

struct TransferLevels {
    double input = 0;   // dB
    double output = 0;  // dB
};

GraphPoint TransferToPosition(const TransferGraph& graph, double inputDb, double outputDb);
TransferLevels PositionToTransfer(const TransferGraph& graph, double x, double y);

// One piece of the transfer line after clipping to the axes; invisible when nothing of it
// lies inside them.
struct TransferSegment {
    bool visible = false;
    TransferLevels start;
    TransferLevels end;
    GraphPoint from;
    GraphPoint to;
};
std::array<TransferSegment, 3> TransferLine(const TransferGraph& graph);

// 8 divisions on each axis labelled "%d" from minimum to maximum, the caption "INPUT" under
// the horizontal axis and "OUTPUT" above the vertical one.
GraphGrid TransferGrid(const TransferGraph& graph);

}  // namespace veldar
