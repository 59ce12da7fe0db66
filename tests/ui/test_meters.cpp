// Meters and graph displays: what they paint where, and the markers dragged with the mouse.
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QTemporaryDir>

#include "console/console.h"
#include "model/response_curves.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/limiter_editor.h"
#include "ui/main/strip_widgets.h"
#include "ui/meters/bar_chart.h"
#include "ui/meters/meter_bridge.h"
#include "ui/meters/meter_feed.h"
#include "ui/meters/response_graph_view.h"
#include "ui/meters/transfer_graph_view.h"
#include "ui/skin.h"

namespace veldar::ui {
namespace {

// Renders each display offscreen and checks exact pixel colours at rows and points worked out from
// the widget's own geometry (BarRect, MeterRect, MarkerCentre, the axis mappings). All tests share
// one skin, so expected colours are that skin's zone, track and marker colours. The helpers
// Render, RowColour, ZoneRows and Near turn a captured image into row counts or nearby-colour
// checks. The drag tests drive the views with QTest mouse events and read the emitted values
// through QSignalSpy.
const Skin& skin = CurrentSkin();

QImage Render(QWidget& widget) {
    // Converting to RGB32 gives every capture the same pixel format, so exact QColor comparisons
    // against skin colours do not depend on the format grab happens to return.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of row r counted from the bottom of a rectangle, in one column.
QColor RowColour(const QImage& image, const QRect& bar, int column, int row) {
    return image.pixelColor(column, bar.bottom() - row);
}

// Counts the rows of one column whose colour equals each of the three zone colours exactly. Track
// pixels and anything else are not counted, so the three counts together give the lit height.
std::vector<int> ZoneRows(const QImage& image, const QRect& bar, int column) {
    std::vector<int> rows(3, 0);
    for (int r = 0; r < bar.height(); ++r) {
        const QColor colour = RowColour(image, bar, column, r);
        for (int z = 0; z < 3; ++z) rows[size_t(z)] += colour == skin.meterZones[size_t(z)] ? 1 : 0;
    }
    return rows;
}

// Whether some pixel within `radius` of a point passes the test.
bool Near(const QImage& image, QPointF at, int radius, const std::function<bool(QColor)>& test) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // The point is rounded to the nearest pixel first. With radius 1 the search covers a
            // 3×3 square, and pixels outside the image are skipped instead of read.
            const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (image.rect().contains(p) && test(image.pixelColor(p))) return true;
        }
    }
    return false;
}

// ---- bar chart --------------------------------------------------------------------------------

TEST(BarChartZones, ZoneAtSplitsAtTheThresholds) {
    struct Case { double fraction; int zone; };
    // Both thresholds are inclusive at their lower edge: 0.7 is already zone 1 and 0.9 is already
    // zone 2, while 0.69 and 0.8999 stay in the zone below.
    for (const Case c : {Case{0, 0}, Case{0.69, 0}, Case{0.7, 1}, Case{0.8, 1}, Case{0.8999, 1},
                         Case{0.9, 2}, Case{0.95, 2}, Case{1, 2}}) {
        EXPECT_EQ(BarChart::ZoneAt(c.fraction, 0.7, 0.9), c.zone) << c.fraction;
    }
}

// One bar of exactly 100 rows: margins 5, no title, no labels.
class OneBar : public ::testing::Test {
protected:
    void SetUp() override {
        // 110 rows minus the top and bottom margins of 5 leaves the 100-row bar that SetUp
        // asserts, so each level unit maps to one row.
        chart.resize(60, 110);
        chart.SetSeriesCount(1);
        chart.SetSeriesRange(0, 0, 100);
        bar = chart.BarRect(0);
        ASSERT_EQ(bar.height(), 100);
    }
    BarChart chart;
    QRect bar;
};

TEST_F(OneBar, EightyPercentShowsTwoColoursNinetyFiveShowsThree) {
    chart.SetLevel(0, 80);
    // With range 0..100 and thresholds 0.7/0.9, level 80 lights rows 0..79: 70 rows in zone 0 and
    // the 10 rows from 70 to 79 in zone 1.
    EXPECT_EQ(ZoneRows(Render(chart), bar, bar.left()), (std::vector<int>{70, 10, 0}));
    chart.SetLevel(0, 95);
    // At level 95 the bar reaches zone 2: 70 + 20 + 5 = 95 lit rows.
    EXPECT_EQ(ZoneRows(Render(chart), bar, bar.left()), (std::vector<int>{70, 20, 5}));
    // Other thresholds move the boundaries.
    chart.SetThresholds(0.5, 0.6);
    // Still at 95, thresholds 0.5/0.6 split the same 95 rows as 50, 10 and 35.
    EXPECT_EQ(ZoneRows(Render(chart), bar, bar.left()), (std::vector<int>{50, 10, 35}));
}

TEST_F(OneBar, LevelsAreClampedWhenPaintedAndTheClampedValueIsKept) {
    chart.SetSeriesRange(0, 0, 50);
    chart.SetLevel(0, 60);
    // Clamping happens only in painting. Level() returns the raw value until a render has run.
    EXPECT_EQ(chart.Level(0), 60);  // stored as given until painted
    QImage image = Render(chart);
    // After the render the stored level has been clamped to the range top of 50, and row 99 (the
    // topmost) shows the zone 2 colour.
    EXPECT_EQ(chart.Level(0), 50);
    EXPECT_EQ(RowColour(image, bar, bar.left(), 99), skin.meterZones[2]);  // full to the top

    chart.SetLevel(0, -5);
    image = Render(chart);
    EXPECT_EQ(chart.Level(0), 0);
    // A negative level is clamped to 0, and the bottom row shows the track colour.
    EXPECT_EQ(RowColour(image, bar, bar.left(), 0), skin.meterTrack);  // empty
}

TEST(BarChartLayout, DefaultsHiddenSeriesAndBounds) {
    BarChart chart;
    chart.resize(100, 80);
    EXPECT_EQ(chart.SeriesCount(), 4);
    EXPECT_EQ(chart.Title(), QString::fromUtf8("温度"));
    EXPECT_EQ(chart.LowerThreshold(), 0.7);
    EXPECT_EQ(chart.UpperThreshold(), 0.9);
    // The top-left pixel, checked before any level is set, is expected to be this fixed grey.
    EXPECT_EQ(Render(chart).pixelColor(0, 0), QColor(192, 192, 192));

    chart.SetSeriesCount(2);
    chart.SetSeriesVisible(0, false);
    chart.SetLevel(0, 500);
    chart.SetLevel(1, 25);
    EXPECT_TRUE(chart.BarRect(0).isEmpty());
    // The chart is 100 wide with margins of 5, so the one visible bar gets 90 columns and the
    // hidden bar gets an empty rect.
    EXPECT_EQ(chart.BarRect(1).width(), 90);  // the shown bar takes the whole width
    Render(chart);
    EXPECT_EQ(chart.Level(0), 500);  // a hidden series is not painted, so not clamped

    chart.SetSeriesCount(20);
    // A series count above the maximum is capped at kMaxSeries instead of being rejected.
    EXPECT_EQ(chart.SeriesCount(), BarChart::kMaxSeries);
    // SetLevel at index 8 and at index -1 must be ignored without side effects, and reading index
    // 8 back gives 0.
    chart.SetLevel(8, 1);  // out of range: ignored
    chart.SetLevel(-1, 1);
    EXPECT_EQ(chart.Level(8), 0);
}

// ---- meter bridge ----------------------------------------------------------------------------

TEST(MeterBridgeLevels, ClampedToTheDeviceScale) {
    MeterBridge bridge;
    bridge.SetCount(3);
    // A height of 85 gives meters 79 rows tall, as asserted below.
    bridge.resize(60, 85);  // meters of 79 rows
    bridge.SetLevel(0, -5);
    bridge.SetLevel(1, 90);
    bridge.SetLevel(2, 35);
    bridge.SetLevel(3, 10);  // no such meter
    // The levels are clamped to 0..70 here by Refresh, before any painting, unlike BarChart.
    bridge.Refresh();
    EXPECT_EQ(bridge.Level(0), 0);
    EXPECT_EQ(bridge.Level(1), 70);
    EXPECT_EQ(bridge.Level(2), 35);
    // Index 3 is beyond SetCount(3), so its SetLevel was dropped and Level(3) reads 0.
    EXPECT_EQ(bridge.Level(3), 0);

    const QImage image = Render(bridge);
    const QRect empty = bridge.MeterRect(0), full = bridge.MeterRect(1), half = bridge.MeterRect(2);
    ASSERT_EQ(full.height(), 79);
    EXPECT_EQ(RowColour(image, empty, empty.left(), 0), skin.meterTrack);
    EXPECT_EQ(RowColour(image, full, full.left(), 78), skin.meterZones[2]);
    // Level 35 on the 0..70 scale covers half of 79 rows, 39.5. Rows 0..38 are lit and row 40 is
    // track; row 39 is left unchecked because it depends on rounding.
    EXPECT_EQ(RowColour(image, half, half.left(), 38), skin.meterZones[0]);  // 39 rows lit
    EXPECT_EQ(RowColour(image, half, half.left(), 40), skin.meterTrack);
}

// ---- response graph -------------------------------------------------------------------------

class ResponseGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        graph.bandCount = 1;
        graph.bands[0].kind = kBandEq;
        graph.bands[0].shape = kShapePeaking;
        graph.bands[0].frequency = 1000;
        graph.bands[0].gain = 6;
        graph.bands[0].q = 1.4;
        // Recompute fills graph.sum from the band settings. The curve test reads graph.sum, so
        // this call must come before SetGraph.
        Recompute(graph);
        view.resize(600, 300);
        view.SetGraph(graph);
        // Each marker is {index, hertz, db, label}. Marker 4 sits second in the list, so Centre(1)
        // finds it while SetSelectedMarker and the signals use 4.
        view.SetMarkers({{0, 1000, 6, "1"}, {4, 100, 0, "H"}});
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Takes a position in Markers(), not a marker index, and rounds the centre to whole pixels.
    QPoint Centre(int i) const { return view.MarkerCentre(view.Markers()[size_t(i)]).toPoint(); }

    ResponseGraph graph{};
    ResponseGraphView view;
    // Declared after view so that view exists when the spy connects to its signal.
    QSignalSpy dragged{&view, &ResponseGraphView::markerDragged};
};

TEST_F(ResponseGraphTest, CurvesPassThroughTheGridPointsAndMarkersSitOnTop) {
    const QImage image = Render(view);
    const ResponseAxes& axes = view.Axes();
    auto white = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    // These grid indices are chosen away from the marker circles, which would hide the curve. Each
    // expected point is the grid frequency mapped to x and the summed gain mapped to y.
    for (int i : {40, 100, 180, 230}) {  // away from the markers
        const QPointF at(FrequencyToX(axes, kResponseGrid[size_t(i)]), GainToY(axes, graph.sum[size_t(i)]));
        EXPECT_TRUE(Near(image, at, 1, white)) << "grid point " << i;
    }
    // At 1 kHz the curve is 6 dB up, not on the 0 dB line.
    EXPECT_FALSE(Near(image, {FrequencyToX(axes, 1000), GainToY(axes, 0)}, 1, white));

    // Marker circles: opaque blue, left of the label.
    EXPECT_EQ(image.pixelColor(Centre(0) + QPoint(-10, 0)), skin.markerNormal);
    // Both markers start unselected and are checked 10 px left of centre, clear of the label.
    EXPECT_EQ(image.pixelColor(Centre(1) + QPoint(-10, 0)), skin.markerNormal);
    view.SetSelectedMarker(4);
    const QColor selected = Render(view).pixelColor(Centre(1) + QPoint(-10, 0));
    // Selection is identified by a mainly green colour, tested with thresholds instead of one
    // exact skin value.
    EXPECT_GT(selected.green(), 150);
    EXPECT_LT(selected.red(), 100);
    EXPECT_LT(selected.blue(), 120);
}

TEST_F(ResponseGraphTest, DraggingAMarkerEmitsValuesClampedIntoTheRanges) {
    const ResponseAxes& axes = view.Axes();
    // The press lands 3 px right of and 2 px above the centre. The view keeps this offset, so the
    // press itself does not move the marker or emit a signal.
    const QPoint grab = Centre(0) + QPoint(3, -2);
    QTest::mousePress(&view, Qt::LeftButton, {}, grab);
    EXPECT_EQ(view.SelectedMarker(), 0);
    EXPECT_EQ(dragged.count(), 0);  // the grab offset keeps the marker in place

    QTest::mouseMove(&view, grab + QPoint(-40, 25));
    ASSERT_EQ(dragged.count(), 1);
    const QPoint centre = Centre(0);  // moved with the pointer
    // The new centre is the pointer minus the grab offset, so the marker keeps its position
    // relative to the pointer.
    EXPECT_EQ(centre, grab + QPoint(-40, 25) - QPoint(3, -2));
    const DragValues inside =
        PositionToValues(axes, FrequencyToX(axes, 1000) - 40, GainToY(axes, 6) + 25);
    EXPECT_EQ(dragged.at(0).at(0).toInt(), 0);
    EXPECT_NEAR(dragged.at(0).at(1).toDouble(), inside.frequency, 1e-6);
    EXPECT_NEAR(dragged.at(0).at(2).toDouble(), inside.gain, 1e-6);

    QTest::mouseMove(&view, grab + QPoint(2000, -2000));
    QTest::mouseMove(&view, grab + QPoint(-2000, 2000));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, grab + QPoint(-2000, 2000));
    ASSERT_EQ(dragged.count(), 3);
    // Dragging far up and right clamps to 20000 Hz and +15 dB. Far down and left clamps to 20 Hz
    // and -15 dB.
    EXPECT_EQ(dragged.at(1), (QList<QVariant>{0, 20000.0, 15.0}));
    // The release sits where the last move ended, so it adds no fourth emission.
    EXPECT_EQ(dragged.at(2), (QList<QVariant>{0, 20.0, -15.0}));

    // After the release, and for a press beside every marker, nothing moves.
    QTest::mouseMove(&view, {300, 150});
    // This press at the top-right corner hits no marker, so the drag that follows emits nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, {590, 10});
    QTest::mouseMove(&view, {500, 100});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {500, 100});
    EXPECT_EQ(dragged.count(), 3);

    QSignalSpy doubled(&view, &ResponseGraphView::markerDoubleClicked);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, Centre(1));
    EXPECT_EQ(doubled.count(), 1);
    // The double-click signal carries the marker's own index (4), not its list position (1).
    EXPECT_EQ(doubled.at(0).at(0).toInt(), 4);  // the marker's own index
}

TEST_F(ResponseGraphTest, SweepSetsEveryMarkerCrossedAndReportsTheRelease) {
    std::vector<GraphMarker> bands;
    // Markers at 100, 200, 400, 800 and 1600 Hz, each one octave apart, all starting at -10 dB.
    for (int i = 0; i < 5; ++i) bands.push_back({i, 100.0 * (1 << i), -10, ""});
    view.SetMarkers(bands);
    view.SetSweepMode(true);
    QSignalSpy released(&view, &ResponseGraphView::sweepReleased);
    const ResponseAxes& axes = view.Axes();
    const QPointF start(FrequencyToX(axes, 100), GainToY(axes, 6));
    const QPointF end(FrequencyToX(axes, 1600), GainToY(axes, -6));
    QTest::mousePress(&view, Qt::LeftButton, {}, start.toPoint());
    // A single move passes over several markers. In sweep mode every marker between the two points
    // must still be set, not only the ones under the pointer.
    QTest::mouseMove(&view, end.toPoint());  // one fast step over four bands
    EXPECT_EQ(released.count(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, end.toPoint());
    EXPECT_EQ(released.count(), 1);

    std::vector<int> order;
    for (const auto& call : dragged) order.push_back(call.at(0).toInt());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // The line runs from +6 dB over 100 Hz to -6 dB over 1600 Hz. Four even octave steps give 3 dB
    // per band. Marker 0 sits under the press point, so it takes 6.
    const double expected[] = {6, 3, 0, -3, -6};  // the pointer's gain over each band
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(view.Markers()[i].db, expected[i], 0.15) << i;
        // Sweeping changes only gains; the frequencies stay at their octave positions.
        EXPECT_EQ(view.Markers()[i].hertz, 100.0 * (1 << i));
    }
}

// ---- transfer graph ---------------------------------------------------------------------------

TEST(TransferGraphViewDrag, LineIsDrawnAndMarkersStayInsideTheAxes) {
    TransferGraphView view;
    view.resize(300, 300);
    view.SetTransfer(TransferGraph{});  // -60..0 both ways, unity line
    // The second marker starts at the bottom edge, -60 on the output axis.
    view.SetMarkers({{0, -30, -30, ""}, {1, -50, -60, ""}});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const TransferGraph& graph = view.Transfer();

    const QImage image = Render(view);
    const GraphPoint onLine = TransferToPosition(graph, -12, -12);
    // The point (-12, -12) lies on the unity line, so a pixel of transferLine colour is expected
    // within 1 px of it.
    EXPECT_TRUE(Near(image, {onLine.x, onLine.y}, 1, [](QColor c) { return c == skin.transferLine; }));

    QSignalSpy dragged(&view, &TransferGraphView::markerDragged);
    const QPoint grab = view.MarkerCentre(view.Markers()[0]).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&view, grab + QPoint(1000, -1000));
    QTest::mouseMove(&view, grab + QPoint(-1000, 1000));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, grab + QPoint(-1000, 1000));
    ASSERT_EQ(dragged.count(), 2);
    // Both coordinates are clamped to the axis range: 0 and 0 at the top-right, then -60 and -60
    // at the bottom-left.
    EXPECT_EQ(dragged.at(0), (QList<QVariant>{0, 0.0, 0.0}));
    EXPECT_EQ(dragged.at(1), (QList<QVariant>{0, -60.0, -60.0}));
}

// ---- what the displays read from a meter report ---------------------------------------------------

TEST(MeterFeed, OutputsShowTwoMetersMainItsTwoSidesABusItsOneLevelTwice) {
    MixerState state{};
    state.outputs[0].meter = 40;
    state.outputs[1].meter = 90;  // above the scale
    state.outputs[4].meter = -5;  // below it
    state.outputs[5].meter = 33;
    struct Case { int output; int left; int right; };
    // Output 0 pairs with output 1: 40, and 90 clamped to 70. Output 4 at -5 gives 0 on both
    // sides. Output 5 repeats its own 33 on both sides. Indices -1 and 10 give zeros.
    for (const Case c : {Case{0, 40, 70}, Case{4, 0, 0}, Case{5, 33, 33}, Case{-1, 0, 0}, Case{10, 0, 0}}) {
        const OutputMeterPair pair = OutputMeters(state, c.output);
        EXPECT_EQ(pair.left, c.left) << c.output;
        EXPECT_EQ(pair.right, c.right) << c.output;
    }
}

TEST(MeterFeed, LimiterBarsFollowTheLevelThroughTheLimiter) {
    MixerState state{};
    OutputStrip& out = state.outputs[3];
    out.meter = 50;  // -10 dB
    out.limiterThreshold = 30;  // -30 dB
    out.limiterRatio = 20;  // 2:1
    out.limiterGain = 0;
    out.limiterOn = 0;
    LimiterMeterLevels off = LimiterMeters(state, 3);
    EXPECT_EQ(off.in, 50);
    // With limiterOn at 0, out equals in and reduction is 0, while threshold and ratio are still
    // passed through.
    EXPECT_EQ(off.out, 50);  // a limiter that is off leaves the level alone
    EXPECT_EQ(off.reduction, 0);
    EXPECT_EQ(off.threshold, 30);
    EXPECT_EQ(off.ratio, 20);

    out.limiterOn = 1;
    LimiterMeterLevels on = LimiterMeters(state, 3);
    // With the limiter on, the output level drops from 50 to 40.
    EXPECT_NEAR(on.out, 40, 1e-9);        // -30 + 20 / 2 = -20 dB
    EXPECT_NEAR(on.reduction, 20, 1e-9);  // 10 dB in half-dB steps
    out.meter = 20;  // below the threshold: nothing to take off
    // A meter of 20 is below the threshold of 30, so the reduction is 0.
    EXPECT_NEAR(LimiterMeters(state, 3).reduction, 0, 1e-9);
    EXPECT_EQ(LimiterMeters(state, 10).in, 0);  // no such output
}

class StripMetersTest : public ::testing::Test {
protected:
    // Options() reads dataDir, which is ready here because members are built in declaration order
    // and dataDir is declared before console.
    StripMetersTest() : console(Options()) {}
    ConsoleOptions Options() {
        ConsoleOptions o;
        // Each fixture gets its own temporary data directory, which is removed when the fixture
        // ends.
        o.dataDir = dataDir.path();
        o.localPort = 0;
        return o;
    }
    QTemporaryDir dataDir;
    Console console;
};

TEST_F(StripMetersTest, EveryOutputStripHasTwoMetersOnTheStripScale) {
    console.State().outputs[0].meter = 45;
    console.State().outputs[1].meter = 20;
    console.State().outputs[6].meter = 90;
    for (const int output : {0, 6}) {
        OutputStripWidget strip(console, output);
        strip.resize(120, 700);
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        // The meters read the console state only on RefreshMeters, so the levels set above appear
        // only after this call.
        strip.RefreshMeters();
        EXPECT_TRUE(strip.RightMeter()->isVisible()) << output;
        EXPECT_FALSE(strip.Meter()->geometry().intersects(strip.RightMeter()->geometry())) << output;
        // Output 0 shows outputs 0 and 1 (45 and 20). Output 6 shows 90 clamped to 70 on both
        // meters.
        EXPECT_EQ(strip.Meter()->Level(0), output == 0 ? 45 : 70);
        EXPECT_EQ(strip.RightMeter()->Level(0), output == 0 ? 20 : 70);
    }
}

TEST_F(StripMetersTest, EditorMetersReadTheirStripsLevels) {
    EffectsEditor effects(console);
    console.State().inputs[kDelayStrip].meter = 30;
    console.State().inputs[kDelayStrip].outMeter = -3;
    console.State().inputs[kReverbStrip].meter = 65;
    console.State().inputs[kReverbStrip].outMeter = 90;
    effects.RefreshMeters();
    // Four meters on the full 0..70 scale: a level of 65 is not yet full.
    EXPECT_EQ(effects.Meter(kDelayStrip, false)->Level(0), 30);
    // An out level of -3 is clamped to 0, and 90 on the reverb output is clamped to 70.
    EXPECT_EQ(effects.Meter(kDelayStrip, true)->Level(0), 0);
    EXPECT_EQ(effects.Meter(kReverbStrip, false)->Level(0), 65);
    EXPECT_EQ(effects.Meter(kReverbStrip, true)->Level(0), 70);
    for (const bool output : {false, true}) {
        EXPECT_EQ(effects.Meter(kReverbStrip, output)->SeriesCount(), 1);
    }

    LimiterEditor limiter(console);
    // Open picks output 2, and RefreshMeters then reads that output's levels. Close ends the
    // session before the editor is destroyed.
    limiter.Open(2);
    console.State().outputs[2].meter = 55;
    console.State().outputs[2].limiterThreshold = 60;
    limiter.RefreshMeters();
    BarChart* bars = limiter.Meters();
    ASSERT_EQ(bars->SeriesCount(), 5);
    EXPECT_EQ(bars->Level(0), 55);
    // Series 0 carries the output's meter and series 1 its limiter threshold.
    EXPECT_EQ(bars->Level(1), 60);
    limiter.Close();
}

// ---- painting smoke test ---------------------------------------------------------------------------

TEST(MeterPainting, EveryDisplayPaintsSomething) {
    std::vector<std::unique_ptr<QWidget>> widgets;
    auto chart = std::make_unique<BarChart>();
    chart->SetSeriesCount(5);
    chart->SetSeriesStyle(0, BarChart::kStyleSegments);
    chart->SetSeriesLabel(0, "IN");
    chart->SetLevel(0, 40);
    auto bridge = std::make_unique<MeterBridge>();
    bridge->SetCount(8);
    bridge->SetLabels({"1", "2", "3", "4", "5", "6", "7", "8"});
    bridge->SetLevel(3, 50);
    auto geq = std::make_unique<ResponseGraphView>();
    ResponseGraph graph{};
    LoadGraphicEqGraph(graph, OutputStrip{});
    Recompute(graph);
    geq->SetGraph(graph);
    geq->SetBandLabels({"20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200",
                        "250", "315", "400", "500", "630", "800", "1k", "1.25k", "1.6k", "2k",
                        "2.5k", "3.15k", "4k", "5k", "6.3k", "8k", "10k", "12.5k", "16k", "20k"});
    auto transfer = std::make_unique<TransferGraphView>();
    transfer->SetTransfer(TransferGraph{});
    widgets.push_back(std::move(chart));
    widgets.push_back(std::move(bridge));
    widgets.push_back(std::move(geq));
    widgets.push_back(std::move(transfer));
    for (auto& widget : widgets) {
        // Each widget is sized to its own size hint, so the test needs no size per widget.
        widget->resize(widget->sizeHint());
        const QImage image = Render(*widget);
        int distinct = 0;
        const QRgb first = image.pixel(0, 0);
        // The outer loop stops after the first row with any differing pixel. The count is
        // therefore only a lower bound, which is all the check needs.
        for (int y = 0; y < image.height() && distinct == 0; ++y) {
            for (int x = 0; x < image.width(); ++x) distinct += image.pixel(x, y) != first ? 1 : 0;
        }
        EXPECT_GT(distinct, 0) << widget->metaObject()->className();
    }
}

}  // namespace
}  // namespace veldar::ui
