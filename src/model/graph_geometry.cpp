/*
 * Converts between values and pixel positions for the response and transfer graphs, and builds
 * their grid lines, labels, marker squares and clipped transfer pieces. Each graph's plot
 * rectangle is derived from its client rectangle by SetClientRect. Every mapping, grid and segment
 * function reads plot, so SetClientRect must run again after a size or showAxes change before
 * anything is placed. FrequencyToX with GainToY and PositionToValues are inverses on a response
 * graph, as TransferToPosition and PositionToTransfer are on a transfer graph.
 */
#include "model/graph_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/scales.h"

namespace veldar {

namespace {

// Grid values are truncated for their labels; TruncRaw keeps 2.9999999 from showing as 2.
std::string IntText(double value) { return std::to_string(TruncRaw(value)); }

// Position of value on an axis running from lo (at pixel from) to hi (at pixel to).
double Interpolate(double value, double lo, double hi, double from, double to) {
    // A zero-length value range would divide by zero, so every value maps to the middle of the
    // pixel span instead.
    if (hi == lo) return (from + to) / 2;
    return from + (to - from) * (value - lo) / (hi - lo);
}

bool LogAxisUsable(const ResponseAxes& axes) {
    // log10 needs a positive low end and a ratio above one. Without both, the log mapping has no
    // meaning and callers take another path.
    return axes.lowFrequency > 0 && axes.highFrequency > axes.lowFrequency;
}

}  // namespace

GraphRect PlotRect(const GraphRect& client, bool showAxes) {
    if (!showAxes) return client;
    const int width = client.Width();
    // Integer division truncates, so a 400x300 client at the origin gives a plot from (20, 15) to
    // (380, 270).
    const int height = client.Height();
    return {client.left + width / 20, client.top + height / 20, client.right - width / 20,
            client.bottom - height / 10};
}

void SetClientRect(ResponseAxes& axes, const GraphRect& client) {
    axes.client = client;
    axes.plot = PlotRect(client, axes.showAxes);
}

double FrequencyToX(const ResponseAxes& axes, double hertz) {
    const GraphRect& p = axes.plot;
    if (!axes.logFrequency) {
        return Interpolate(hertz, axes.lowFrequency, axes.highFrequency, p.left, p.right);
    }
    // Zero, negative or NaN frequencies, and an unusable log axis, all land on the left edge. For
    // example, with 20 Hz to 20 kHz across 360 pixels starting at x = 20, 200 Hz is one of three
    // decades and lands at x = 140.
    if (!LogAxisUsable(axes) || !(hertz > 0)) return p.left;
    return p.left + p.Width() * std::log10(hertz / axes.lowFrequency) /
                        std::log10(axes.highFrequency / axes.lowFrequency);
}

// Linear from bottom gain at the bottom edge to top gain at the top edge; with the symmetric
// ranges of the equaliser graphs 0 dB sits in the middle of the plot.
double GainToY(const ResponseAxes& axes, double db) {
    return Interpolate(db, axes.bottomGain, axes.topGain, axes.plot.bottom, axes.plot.top);
}

DragValues PositionToValues(const ResponseAxes& axes, double x, double y) {
    const GraphRect& p = axes.plot;
    DragValues v;
    // across is the fraction of the plot width, and it goes below 0 or above 1 for points outside
    // the plot.
    const double across = p.Width() != 0 ? (x - p.left) / p.Width() : 0.0;
    if (axes.logFrequency && LogAxisUsable(axes)) {
        // Inverse of FrequencyToX: at x = 140 in that example, across is 1/3, giving 20 x 10^1 =
        // 200 Hz. When the log axis is unusable, the linear formula below is used instead.
        v.frequency = axes.lowFrequency *
                      std::pow(10.0, std::log10(axes.highFrequency / axes.lowFrequency) * across);
    } else {
        v.frequency = axes.lowFrequency + (axes.highFrequency - axes.lowFrequency) * across;
    }
    v.gain = p.Height() != 0
                 ? axes.bottomGain + (axes.topGain - axes.bottomGain) * (p.bottom - y) / p.Height()
                 : (axes.topGain + axes.bottomGain) / 2;
    return v;
}

DragValues ClampToRanges(const ResponseAxes& axes, const DragValues& values) {
    auto clamp = [](double v, double a, double b) {
        // Taking min and max lets a range given high-to-low still clamp.
        const double lo = std::min(a, b);
        const double hi = std::max(a, b);
        if (!(v >= lo)) return lo;  // NaN lands on the low end
        return std::min(v, hi);
    };
    return {clamp(values.frequency, axes.lowFrequency, axes.highFrequency),
            clamp(values.gain, axes.bottomGain, axes.topGain)};
}

GraphGrid ResponseGrid(const ResponseAxes& axes) {
    GraphGrid grid;
    const GraphRect& p = axes.plot;
    for (int k = 0; k <= kGainGridDivisions; ++k) {
        // The factor 0.1 is one tenth, matching kGainGridDivisions of 10, so with -15 to 15 dB the
        // lines fall every 3 dB.
        const double gain = axes.bottomGain + (axes.topGain - axes.bottomGain) * k * 0.1;
        const double y = GainToY(axes, gain);
        grid.lines.push_back({{double(p.left), y}, {double(p.right), y}});
        if (!axes.showAxes) continue;
        const std::string text =
            k < kGainGridDivisions ? IntText(gain) : IntText(axes.topGain) + "dB";
        grid.labels.push_back({{double(p.left - kGainLabelOffset), y}, LabelAnchor::Centre, text});
    }

    const double lo = std::min(axes.lowFrequency, axes.highFrequency);
    const double hi = std::max(axes.lowFrequency, axes.highFrequency);
    auto vertical = [&](double hertz, const char* label) {
        // The relative tolerance of 1e-9 keeps a grid line whose frequency sits a rounding error
        // outside the range ends.
        if (hertz < lo * (1 - 1e-9) || hertz > hi * (1 + 1e-9)) return;
        const double x = FrequencyToX(axes, hertz);
        grid.lines.push_back({{x, double(p.top)}, {x, double(p.bottom)}});
        if (label != nullptr && axes.showAxes) {
            grid.labels.push_back(
                {{x, double(p.bottom + kAxisLabelGap)}, LabelAnchor::TopCentre, label});
        }
    };
    // m runs from 2 to 10 in each decade, giving 20-100, 200-1000 and 2000-10000 Hz without
    // repeats. With the default 20 Hz to 20 kHz, all 27 lines plus the 20K line are kept.
    for (double decade : {10.0, 100.0, 1000.0}) {
        for (int m = 2; m <= 10; ++m) {
            const double hertz = decade * m;
            const char* label = nullptr;
            if (hertz == 20) label = "20";
            if (hertz == 100) label = "100";
            if (hertz == 1000) label = "1K";
            if (hertz == 10000) label = "10K";
            vertical(hertz, label);
        }
    }
    vertical(20000, "20K");
    return grid;
}

GraphRect MarkerRect(const GraphPoint& centre) {
    // The centre is rounded first, then moved back by half the 32-pixel square. A centre of
    // (100.4, 50.6) gives the square from 84,35 to 116,67.
    const int left = static_cast<int>(std::lround(centre.x)) - kMarkerSize / 2;
    const int top = static_cast<int>(std::lround(centre.y)) - kMarkerSize / 2;
    return {left, top, left + kMarkerSize, top + kMarkerSize};
}

std::string MarkerLabel(int32_t kind, int bandNumber) {
    switch (kind) {
        case 1: return std::to_string(bandNumber);
        case 2: return "H";
        case 3: return "L";
        // Any other kind gets no text.
        default: return {};
    }
}

void SetClientRect(TransferGraph& graph, const GraphRect& client) {
    graph.client = client;
    graph.plot = PlotRect(client, graph.showAxes);
}

GraphPoint TransferToPosition(const TransferGraph& graph, double inputDb, double outputDb) {
    const GraphRect& p = graph.plot;
    return {Interpolate(inputDb, graph.inputMinimum, graph.inputMaximum, p.left, p.right),
            Interpolate(outputDb, graph.outputMinimum, graph.outputMaximum, p.bottom, p.top)};
}

TransferLevels PositionToTransfer(const TransferGraph& graph, double x, double y) {
    const GraphRect& p = graph.plot;
    // For the inverse, the pixel ends become the source range and the dB ends become the target.
    return {Interpolate(x, p.left, p.right, graph.inputMinimum, graph.inputMaximum),
            Interpolate(y, p.bottom, p.top, graph.outputMinimum, graph.outputMaximum)};
}

std::array<TransferSegment, 3> TransferLine(const TransferGraph& graph) {
    const double inLo = std::min(graph.inputMinimum, graph.inputMaximum);
    const double inHi = std::max(graph.inputMinimum, graph.inputMaximum);
    const double outLo = std::min(graph.outputMinimum, graph.outputMaximum);
    const double outHi = std::max(graph.outputMinimum, graph.outputMaximum);
    const double inf = HUGE_VAL;
    const double starts[3] = {-inf, graph.lowerKnee, graph.upperKnee};
    const double ends[3] = {graph.lowerKnee, graph.upperKnee, inf};

    std::array<TransferSegment, 3> line{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double slope = graph.slopes[i];
        const double offset = graph.offsets[i];
        // Each piece covers inputs from its starting knee to its ending knee, cut to the input
        // axis.
        double a = std::max(starts[i], inLo);
        double b = std::min(ends[i], inHi);
        // Keep the part whose output lies between the axis ends.
        if (slope == 0) {
            if (!(offset >= outLo && offset <= outHi)) continue;
        } else {
            // x1 and x2 are the inputs where the piece meets the two output axis ends. Taking min
            // and max keeps a falling slope working.
            const double x1 = (outLo - offset) / slope;
            const double x2 = (outHi - offset) / slope;
            a = std::max(a, std::min(x1, x2));
            b = std::min(b, std::max(x1, x2));
        }
        // A piece reduced to a single point or to nothing stays invisible. With the defaults,
        // piece 0 (below -100) lies wholly left of -60 and is dropped, while piece 1 runs from -60
        // to -50 and piece 2 from -50 to 0, both along output = input.
        if (!(a < b)) continue;
        TransferSegment& s = line[i];
        s.visible = true;
        // Clamping absorbs rounding at the cut points, so endpoints never leave the output axis.
        s.start = {a, std::clamp(slope * a + offset, outLo, outHi)};
        s.end = {b, std::clamp(slope * b + offset, outLo, outHi)};
        s.from = TransferToPosition(graph, s.start.input, s.start.output);
        s.to = TransferToPosition(graph, s.end.input, s.end.output);
    }
    return line;
}

GraphGrid TransferGrid(const TransferGraph& graph) {
    GraphGrid grid;
    const GraphRect& p = graph.plot;
    for (int k = 0; k <= kTransferGridDivisions; ++k) {
        // Dividing by 8.0 matches kTransferGridDivisions. Each step adds one vertical and one
        // horizontal line, 18 lines in all.
        const double input =
            graph.inputMinimum + (graph.inputMaximum - graph.inputMinimum) * k / 8.0;
        const double output =
            graph.outputMinimum + (graph.outputMaximum - graph.outputMinimum) * k / 8.0;
        // The other coordinate is a dummy 0, since only x is taken here and only y on the next
        // line.
        const double x = TransferToPosition(graph, input, 0).x;
        const double y = TransferToPosition(graph, 0, output).y;
        grid.lines.push_back({{x, double(p.top)}, {x, double(p.bottom)}});
        grid.lines.push_back({{double(p.left), y}, {double(p.right), y}});
        if (!graph.showAxes) continue;
        grid.labels.push_back(
            {{x, double(p.bottom + kAxisLabelGap)}, LabelAnchor::TopCentre, IntText(input)});
        grid.labels.push_back(
            {{double(p.left - kGainLabelOffset), y}, LabelAnchor::Centre, IntText(output)});
    }
    if (graph.showAxes && graph.showCaptions) {
        // INPUT's text box rests on the client's bottom edge, and OUTPUT's rests just above the
        // plot's top-left corner.
        grid.labels.push_back({{(p.left + p.right) / 2.0, double(graph.client.bottom)},
                               LabelAnchor::BottomCentre, "INPUT"});
        grid.labels.push_back({{double(p.left), double(p.top - kAxisLabelGap)},
                               LabelAnchor::BottomCentre, "OUTPUT"});
    }
    return grid;
}

}  // namespace veldar
