/*
 * Collects lines, bars, dots and markers and turns them into one SVG string. The Add calls only
 * store what they are given, in data units. Render then finds the largest x and y among the stored
 * items, fixes the margins and the rounded axis ends, and writes the elements through two mappings
 * from data to pixels. Naming a row of bars replaces the numbered y axis with row labels. SVG
 * paints later elements over earlier ones, so the order of writing is also the stacking order.
 */
#include "app/tools/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace rh {
namespace {

// A round step that cuts `span` into about `wanted` parts: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int wanted) {
    // An axis without data has no span. A step of 1 keeps zero out of the logarithm and gives
    // Render a positive axis length to divide by.
    if (span <= 0)
        return 1;
    // A span of 180 in 8 parts gives raw 22.5 and magnitude 10; steps of 10 and 20 are too small,
    // so the result is 50.
    const double raw = span / wanted;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    // Covers rounding in log10 and pow that leaves raw just above ten times the magnitude.
    return 10 * magnitude;
}

} // namespace

SvgPlot::SvgPlot(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

void SvgPlot::AddLine(std::string label, std::vector<Point> points) {
    lines_.push_back({std::move(label), std::move(points)});
}

void SvgPlot::AddBar(const std::string& row, double x0, double x1, std::string note) {
    auto it = std::find(rows_.begin(), rows_.end(), row);
    // Taken before push_back, which may invalidate the iterator. For a new name it equals the old
    // row count, which is the index the row is about to get.
    const std::size_t index = static_cast<std::size_t>(it - rows_.begin());
    if (it == rows_.end())
        rows_.push_back(row);
    bars_.push_back({index, x0, x1, std::move(note)});
}

void SvgPlot::AddDot(double x, double y, std::string note) {
    dots_.push_back({x, y, std::move(note)});
}

void SvgPlot::AddMarker(double x, std::string label) {
    markers_.push_back({x, std::move(label)});
}

const char* SvgPlot::Colour(std::size_t n) {
    static const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                           "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
    // The palette has ten entries and wraps round, so series 10 has the colour of series 0.
    return kColours[n % (sizeof kColours / sizeof kColours[0])];
}

std::string SvgPlot::Escape(std::string_view text) {
    std::string out;
    // Working byte by byte is enough for UTF-8, as the bytes of a multi-byte character never equal
    // these ASCII signs.
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string SvgPlot::Number(double v, int digits) {
    // NaN and infinity would be printed as words, which are not valid SVG coordinates.
    if (!std::isfinite(v))
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    std::string s = buf;
    // Zeros are cut only after a decimal point: 2.50 becomes 2.5, while 100 printed with no digits
    // must keep its zeros.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A tiny negative such as -0.001 prints as -0.00 and is cut to -0, so the sign is dropped
    // here.
    return s == "-0" ? "0" : s;
}

std::string SvgPlot::Render(int width, int height) const {
    const bool barsPlot = !rows_.empty();
    // The extent of the data, from 0 on both axes.
    double xMax = 0, yMax = 0;
    for (const Line& l : lines_)
        for (const Point& p : l.points) {
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
    // Bars widen only the x axis; their height comes from the row, not from a y value.
    for (const Bar& b : bars_)
        xMax = std::max(xMax, b.x1);
    for (const Dot& d : dots_) {
        xMax = std::max(xMax, d.x);
        yMax = std::max(yMax, d.y);
    }
    for (const Marker& m : markers_)
        xMax = std::max(xMax, m.x);
    // The left margin holds row names or tick numbers, and the right one widens when lines need a
    // legend.
    const int left = barsPlot ? 190 : 60, right = lines_.empty() ? 20 : 170, top = 30, bottom = 45;
    // Each row takes 16 pixels, so the requested height is a minimum: 20 rows need 30 + 45 + 320 =
    // 395.
    if (barsPlot)
        height = std::max(height, top + bottom + 16 * static_cast<int>(rows_.size()));
    const double plotW = width - left - right, plotH = height - top - bottom;
    const double xStep = NiceStep(xMax, 8), yStep = NiceStep(yMax, 5);
    // Each axis ends on a whole step at or beyond the largest value: 180 with a step of 50 ends at
    // 200. At least one step is kept, so the divisions in X and Y never meet a zero length when
    // there is no data.
    const double xEnd = std::max(xStep, std::ceil(xMax / xStep) * xStep);
    const double yEnd = std::max(yStep, std::ceil(yMax / yStep) * yStep);
    auto X = [&](double x) { return Number(left + x / xEnd * plotW, 1); };
    // SVG y grows downwards, so the value is subtracted from the bottom edge of the plot.
    auto Y = [&](double y) { return Number(top + plotH - y / yEnd * plotH, 1); };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    s << "<text x=\"" << left << "\" y=\"18\" font-size=\"14\" font-weight=\"bold\">" << Escape(title_)
      << "</text>\n";
    // Axes and ticks.
    s << "<g stroke=\"#999\" fill=\"none\"><path d=\"M" << left << " " << top << "V" << Number(top + plotH, 1)
      << "H" << Number(left + plotW, 1) << "\"/></g>\n";
    // The small slack keeps the last tick when adding a step like 0.1 repeatedly has drifted just
    // past xEnd.
    for (double x = 0; x <= xEnd + 1e-9; x += xStep)
        s << "<line x1=\"" << X(x) << "\" x2=\"" << X(x) << "\" y1=\"" << top << "\" y2=\""
          << Number(top + plotH, 1) << "\" stroke=\"#eee\"/><text x=\"" << X(x) << "\" y=\""
          << Number(top + plotH + 14, 1) << "\" text-anchor=\"middle\">" << Number(x) << "</text>\n";
    if (!barsPlot)
        for (double y = 0; y <= yEnd + 1e-9; y += yStep)
            s << "<line x1=\"" << left << "\" x2=\"" << Number(left + plotW, 1) << "\" y1=\"" << Y(y)
              << "\" y2=\"" << Y(y) << "\" stroke=\"#eee\"/><text x=\"" << left - 4 << "\" y=\"" << Y(y)
              << "\" text-anchor=\"end\" dominant-baseline=\"middle\">" << Number(y) << "</text>\n";
    s << "<text x=\"" << Number(left + plotW / 2, 1) << "\" y=\"" << height - 8
      << "\" text-anchor=\"middle\">" << Escape(xLabel_) << "</text>\n";
    if (!barsPlot)
        s << "<text x=\"14\" y=\"" << Number(top + plotH / 2, 1)
          << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " << Number(top + plotH / 2, 1) << ")\">"
          << Escape(yLabel_) << "</text>\n";
    // Lines, each with its entry in the legend.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        s << "<polyline fill=\"none\" stroke=\"" << Colour(i) << "\" stroke-width=\"1.5\" points=\"";
        for (const Point& p : l.points)
            s << X(p.x) << "," << Y(p.y) << " ";
        s << "\"/>\n";
        // Legend entries sit 15 pixels apart, at 36, 51 and so on, in the order the lines were
        // added.
        const double ly = top + 6 + 15.0 * static_cast<double>(i);
        s << "<rect x=\"" << Number(left + plotW + 12, 1) << "\" y=\"" << Number(ly - 5, 1)
          << "\" width=\"14\" height=\"4\" fill=\"" << Colour(i) << "\"/><text x=\""
          << Number(left + plotW + 30, 1) << "\" y=\"" << Number(ly, 1) << "\" dominant-baseline=\"middle\">"
          << Escape(l.label) << "</text>\n";
    }
    // Rows of bars.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const double y = top + 16.0 * static_cast<double>(r);
        s << "<text x=\"" << left - 6 << "\" y=\"" << Number(y + 8, 1)
          << "\" text-anchor=\"end\" dominant-baseline=\"middle\">" << Escape(rows_[r]) << "</text>\n";
    }
    for (const Bar& b : bars_) {
        // A 12 pixel bar starting 2 pixels into its 16 pixel row is centred on the label, which
        // sits at 8. The width is at least one pixel, so a bar with equal ends stays visible.
        const double y = top + 16.0 * static_cast<double>(b.row) + 2;
        s << "<rect x=\"" << X(b.x0) << "\" y=\"" << Number(y, 1) << "\" width=\""
          << Number(std::max(1.0, (b.x1 - b.x0) / xEnd * plotW), 1) << "\" height=\"12\" fill=\""
          << Colour(b.row) << "\"><title>" << Escape(b.note) << "</title></rect>\n";
    }
    for (const Dot& d : dots_)
        s << "<circle cx=\"" << X(d.x) << "\" cy=\"" << Y(d.y) << "\" r=\"4\" fill=\"" << Colour(0)
          << "\"><title>" << Escape(d.note) << "</title></circle>\n";
    // Markers come last, so their dashed lines stay visible over bars and dots.
    for (const Marker& m : markers_)
        s << "<line x1=\"" << X(m.x) << "\" x2=\"" << X(m.x) << "\" y1=\"" << top << "\" y2=\""
          << Number(top + plotH, 1) << "\" stroke=\"#000\" stroke-dasharray=\"4 3\"/><text x=\"" << X(m.x)
          << "\" y=\"" << top - 3 << "\" text-anchor=\"middle\">" << Escape(m.label) << "</text>\n";
    s << "</svg>\n";
    return s.str();
}

} // namespace rh
