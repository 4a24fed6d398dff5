#pragma once
#include <string>
#include <vector>

namespace rh {

// A small plot drawn as SVG text: lines over a shared x axis, horizontal bars on labelled rows, or dots,
// with axes, ticks and a legend. Numbers are written with a fixed precision, so the same data give the
// same bytes.
class SvgPlot {
public:
    SvgPlot(std::string title, std::string xLabel, std::string yLabel);

    struct Point {
        double x, y;
    };
    // A line through `points` (in x order).
    void AddLine(std::string label, std::vector<Point> points);
    // A bar on row `row` (rows are listed top down in the order first named) from x0 to x1.
    void AddBar(const std::string& row, double x0, double x1, std::string note = {});
    // A dot at (x, y), and a dashed vertical marker at x.
    void AddDot(double x, double y, std::string note = {});
    void AddMarker(double x, std::string label);

    std::string Render(int width = 900, int height = 320) const;

    // The colour of the n-th series, also used by tables beside the plot.
    static const char* Colour(std::size_t n);
    static std::string Escape(std::string_view text);
    // A number with at most `digits` after the point, trailing zeros cut.
    static std::string Number(double v, int digits = 2);

private:
    struct Line {
        std::string label;
        std::vector<Point> points;
    };
    struct Bar {
        std::size_t row;
        double x0, x1;
        std::string note;
    };
    struct Dot {
        double x, y;
        std::string note;
    };
    struct Marker {
        double x;
        std::string label;
    };
    std::string title_, xLabel_, yLabel_;
    std::vector<Line> lines_;
    std::vector<std::string> rows_;
    std::vector<Bar> bars_;
    std::vector<Dot> dots_;
    std::vector<Marker> markers_;
};

} // namespace rh
