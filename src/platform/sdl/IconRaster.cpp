/*
 * Shapes given in icon units become anti-aliased pixels of one RGBA buffer. Each shape method
 * turns its geometry into pixels with ToPixels, then hands Fill a bounding box and a function
 * giving the signed distance at a pixel centre; Fill turns distances into coverage and Blend
 * composites them at once, so call order is stacking order. SetCell and SetPlacement set the
 * mapping that later shapes use. Between BeginOutline and EndOutline, Fill also gathers rim
 * coverage in a buffer laid out for the current cell, so the cell must stay the same until the
 * outline has ended.
 */
#include "platform/sdl/IconRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rh {

namespace {
constexpr float kUnits = 100.0f;    // an icon's side in icon units
constexpr float kEdgeTrace = 1e-6f; // rim coverage that marks a pixel just outside the rim

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Distance from p to the segment ab.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Projects p on the segment and clamps to its ends, which gives thick lines their round caps.
    // A segment of no length takes t = 0 and measures the distance to a.
    const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    return Length(px - (ax + dx * t), py - (ay + dy * t));
}

// Signed distance to a box of half-extents hx, hy about the origin, its corners rounded by r. The
// box is shrunk by r, measured, and the distance reduced by r again. With hx = hy = 10 and r = 2,
// the point (13, 0) has qx = 5 and qy = -8, so the result is 5 + 0 - 2 = 3.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::abs(px) - hx + r, qy = std::abs(py) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
} // namespace

IconRaster::IconRaster(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {
    // Until a caller picks a cell, drawing goes to the largest square at the top-left corner.
    SetCell(0, 0, std::min(width_, height_));
}

Rgba IconRaster::At(int x, int y) const {
    // Reading outside the buffer gives transparent black rather than failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const std::uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void IconRaster::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
}

// Overwrites the target, alpha included, rather than compositing. It touches only the rows and
// columns it copies to, which is what lets several threads blit into separate cells of one sheet.
void IconRaster::Blit(const IconRaster& source, int x, int y) {
    const int x0 = std::max(x, 0), x1 = std::min(x + source.width_, width_);
    if (x1 <= x0)
        return;
    for (int sy = 0; sy < source.height_; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= height_)
            continue;
        // Columns cut off on the left are skipped in the source too: with x = -10, x0 is 0 and
        // each row is read from source column 10.
        const std::uint8_t* from =
            &source.pixels_[(static_cast<size_t>(sy) * static_cast<size_t>(source.width_) +
                             static_cast<size_t>(x0 - x)) *
                            4];
        std::copy(from, from + static_cast<size_t>(x1 - x0) * 4, Pixel(x0, ty));
    }
}

void IconRaster::SetCell(int x, int y, int size, int inset) {
    cellX_ = x;
    cellY_ = y;
    cellSize_ = size;
    artX_ = static_cast<float>(x + inset);
    artY_ = static_cast<float>(y + inset);
    // A cell of 96 with an inset of 5 leaves 86 pixels for the art, or 0.86 pixels per icon unit.
    // The floor of 1 keeps the scale positive when the inset eats the whole cell.
    artSize_ = static_cast<float>(std::max(size - 2 * inset, 1));
    // Must come after artSize_ is set, because SetPlacement derives unit_ from it.
    SetPlacement({0, 0}, 1.0f);
}

void IconRaster::SetPlacement(IconPoint offset, float scale) {
    offset_ = offset;
    scale_ = scale;
    unit_ = artSize_ / kUnits * scale_;
}

// The offset is in unscaled icon units; only the point is scaled. With offset (50, 50), scale 0.5,
// 86 art pixels and an origin of 5, the point (100, 100) lands at 5 + (50 + 50) * 0.86 = 91 on
// both axes.
IconRaster::PixelPoint IconRaster::ToPixels(IconPoint p) const {
    const float perUnit = artSize_ / kUnits;
    return {artX_ + (offset_.x + p.x * scale_) * perUnit, artY_ + (offset_.y + p.y * scale_) * perUnit};
}

// No bounds check: callers clip x and y to the buffer first.
std::uint8_t* IconRaster::Pixel(int x, int y) {
    return &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
}

// Composites c over the pixel, with its alpha scaled by coverage. Half-covered opaque red over a
// transparent pixel stays pure red with alpha 128; over opaque blue it gives (128, 0, 128) with
// alpha 255.
void IconRaster::Blend(int x, int y, Rgba c, float coverage) {
    std::uint8_t* p = Pixel(x, y);
    const float sa = static_cast<float>(c.a) / 255.0f * coverage;
    // Leaving here also keeps the division below defined, since oa is at least sa.
    if (sa <= 0.0f)
        return;
    if (sa >= 1.0f) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        return;
    }
    const float da = static_cast<float>(p[3]) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Straight alpha: the colours are weighted by their alphas and divided by the result's.
    for (int i = 0; i < 3; ++i) {
        const float s = static_cast<float>((&c.r)[i]);
        const float d = static_cast<float>(p[i]);
        p[i] = static_cast<std::uint8_t>((s * sa + d * da * (1.0f - sa)) / oa + 0.5f);
    }
    p[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
}

template <class Distance>
void IconRaster::Fill(float x0, float y0, float x1, float y1, Rgba colour, Distance distance) {
    // Mapped before anything else, so the edge colour and the rim's alpha follow the mapped colour
    // too.
    if (colourMap_)
        colour = colourMap_(colour);
    // Callers pass the shape's bare bounds; this adds a pixel for the edge ramp plus the width of
    // the rim.
    const float grow = 1.0f + rimPixels_;
    const int ix0 = std::max(cellX_, static_cast<int>(std::floor(x0 - grow)));
    const int iy0 = std::max(cellY_, static_cast<int>(std::floor(y0 - grow)));
    // Only the right and bottom are also clipped to the buffer, so a cell has to start at
    // non-negative coordinates.
    const int ix1 = std::min({cellX_ + cellSize_, width_, static_cast<int>(std::ceil(x1 + grow))});
    const int iy1 = std::min({cellY_ + cellSize_, height_, static_cast<int>(std::ceil(y1 + grow))});
    const bool rim = rimPixels_ > 0 && !rim_.empty();
    const float alpha = static_cast<float>(colour.a) / 255.0f;
    auto shade = [&](int x, int y, float d) {
        if (d < 0.5f) {
            // The ramp is centred on the edge: d = -0.5 gives full coverage, d = 0 gives half and
            // d = 0.5 gives none.
            Blend(x, y, colour, Clamp01(0.5f - d));
        } else if (d < 1.5f && !rim) {
            // Just outside: a transparent pixel takes the colour, so that filtering at the edge blends
            // towards it rather than towards black.
            if (std::uint8_t* p = Pixel(x, y); p[3] == 0)
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
        }
        if (rim && d - rimPixels_ < 1.5f) {
            // The rim's own edge gets the same: a trace of coverage marks it.
            float& r = rim_[static_cast<size_t>((y - cellY_) * cellSize_ + (x - cellX_))];
            // The maximum, not a sum, makes overlapping shapes share one even rim. Scaling by
            // alpha gives a translucent shape an equally translucent rim.
            r = std::max(r, std::max(Clamp01(0.5f - (d - rimPixels_)) * alpha, kEdgeTrace));
        }
    };
    // The distances are true distances (they change by at most a pixel a pixel), so one sample at a
    // block's centre tells whether the whole block lies well inside or well outside the shape; only
    // blocks across an edge are shaded pixel by pixel.
    constexpr int kBlock = 4;
    // Half the diagonal of a block, about 2.83 pixels: no pixel centre in the block is further
    // than this from the sampled centre.
    const float reach = static_cast<float>(kBlock) * 0.5f * std::numbers::sqrt2_v<float>;
    // A block is skipped only if even the colour fringe, which ends at 1.5, cannot reach it: from
    // about 4.33 without a rim, or 7.33 with a rim of 3.
    const float outside = reach + 1.5f + (rim ? rimPixels_ : 0.0f);
    for (int by = iy0; by < iy1; by += kBlock)
        for (int bx = ix0; bx < ix1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, ix1), ey = std::min(by + kBlock, iy1);
            const float dc =
                distance(static_cast<float>(bx) + kBlock * 0.5f, static_cast<float>(by) + kBlock * 0.5f);
            if (dc >= outside)
                continue;
            // Below about -3.33 every pixel of the block has d under -0.5, so coverage is 1
            // throughout, and the rim's coverage is simply the shape's alpha.
            if (dc < -(reach + 0.5f)) {
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x) {
                        Blend(x, y, colour, 1.0f);
                        if (rim) {
                            float& r = rim_[static_cast<size_t>((y - cellY_) * cellSize_ + (x - cellX_))];
                            r = std::max(r, alpha);
                        }
                    }
                continue;
            }
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x)
                    shade(x, y, distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
}

void IconRaster::Circle(IconPoint centre, float radius, Rgba colour) {
    const PixelPoint c = ToPixels(centre);
    const float r = ToPixels(radius);
    Fill(c.x - r, c.y - r, c.x + r, c.y + r, colour,
         [&](float x, float y) { return Length(x - c.x, y - c.y) - r; });
}

void IconRaster::Ring(IconPoint centre, float radius, float thickness, Rgba colour) {
    const PixelPoint c = ToPixels(centre);
    // The thickness is split evenly about the radius: radius 40 with thickness 10 covers 35 to 45.
    const float r = ToPixels(radius), h = ToPixels(thickness) * 0.5f;
    Fill(c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h, colour,
         [&](float x, float y) { return std::abs(Length(x - c.x, y - c.y) - r) - h; });
}

void IconRaster::Arc(IconPoint centre, float radius, float thickness, float a0, float a1, Rgba colour) {
    const PixelPoint c = ToPixels(centre);
    const float r = ToPixels(radius), h = ToPixels(thickness) * 0.5f;
    if (a1 < a0)
        std::swap(a0, a1);
    const float deg = std::numbers::pi_v<float> / 180.0f;
    const float s0 = a0 * deg, s1 = a1 * deg;
    // Ends of the arc: angles run clockwise from up, on a y-down grid.
    const float e0x = c.x + r * std::sin(s0), e0y = c.y - r * std::cos(s0);
    const float e1x = c.x + r * std::sin(s1), e1y = c.y - r * std::cos(s1);
    Fill(c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h, colour, [&](float x, float y) {
        float a = std::atan2(x - c.x, -(y - c.y)); // clockwise from up, -pi..pi
        // Bring the angle into [s0, s0 + 2 pi) before comparing it with the span.
        while (a < s0)
            a += 2.0f * std::numbers::pi_v<float>;
        // Inside the span the ring's distance applies. Beyond it, the nearer end point acts as the
        // centre of a disc of radius h, which makes the round ends.
        if (a <= s1)
            return std::abs(Length(x - c.x, y - c.y) - r) - h;
        return std::min(Length(x - e0x, y - e0y), Length(x - e1x, y - e1y)) - h;
    });
}

void IconRaster::Box(IconPoint min, IconPoint max, float rounding, Rgba colour) {
    const PixelPoint a = ToPixels(min), b = ToPixels(max);
    const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f;
    // Taking absolute values lets the two corners come in either order.
    const float hx = std::abs(b.x - a.x) * 0.5f, hy = std::abs(b.y - a.y) * 0.5f;
    // Rounding stops at the shorter half-extent, so a 20 by 10 pixel box has a radius of at most 5
    // and then ends in half circles.
    const float r = std::min({ToPixels(rounding), hx, hy});
    Fill(cx - hx, cy - hy, cx + hx, cy + hy, colour,
         [&](float x, float y) { return RoundedBoxDistance(x - cx, y - cy, hx, hy, r); });
}

void IconRaster::TurnedBox(IconPoint centre, IconPoint half, float degrees, float rounding, Rgba colour) {
    const PixelPoint c = ToPixels(centre);
    const float hx = ToPixels(half.x), hy = ToPixels(half.y);
    const float r = std::min({ToPixels(rounding), hx, hy});
    const float t = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(t), sn = std::sin(t);
    // Half the diagonal bounds the box at every angle, so the bounds need no turned corners.
    const float reach = Length(hx, hy);
    Fill(c.x - reach, c.y - reach, c.x + reach, c.y + reach, colour, [&](float x, float y) {
        // Into the box's own frame: turn the point back.
        const float dx = x - c.x, dy = y - c.y;
        return RoundedBoxDistance(dx * cs + dy * sn, -dx * sn + dy * cs, hx, hy, r);
    });
}

void IconRaster::Line(IconPoint a, IconPoint b, float width, Rgba colour) {
    const PixelPoint pa = ToPixels(a), pb = ToPixels(b);
    const float h = ToPixels(width) * 0.5f;
    Fill(std::min(pa.x, pb.x) - h, std::min(pa.y, pb.y) - h, std::max(pa.x, pb.x) + h,
         std::max(pa.y, pb.y) + h, colour,
         [&](float x, float y) { return SegmentDistance(x, y, pa.x, pa.y, pb.x, pb.y) - h; });
}

void IconRaster::Polyline(std::initializer_list<IconPoint> points, float width, Rgba colour) {
    std::vector<PixelPoint> p;
    for (IconPoint q : points)
        p.push_back(ToPixels(q));
    if (p.empty())
        return;
    const float h = ToPixels(width) * 0.5f;
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (const PixelPoint& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // One shape, not a segment each: the joints are covered once, not twice.
    Fill(x0 - h, y0 - h, x1 + h, y1 + h, colour, [&](float x, float y) {
        // Seeding with the first point as a segment of no length makes a single-point polyline
        // draw a round dot.
        float d = SegmentDistance(x, y, p[0].x, p[0].y, p[0].x, p[0].y);
        for (size_t i = 1; i < p.size(); ++i)
            d = std::min(d, SegmentDistance(x, y, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y));
        return d - h;
    });
}

void IconRaster::Polygon(std::initializer_list<IconPoint> points, Rgba colour) {
    // The explicit vector selects the other overload, which does the work.
    Polygon(std::vector<IconPoint>(points), colour);
}

void IconRaster::Polygon(const std::vector<IconPoint>& points, Rgba colour) {
    // Fewer than three points enclose no area, so nothing is drawn.
    if (points.size() < 3)
        return;
    std::vector<PixelPoint> p;
    p.reserve(points.size());
    for (IconPoint q : points)
        p.push_back(ToPixels(q));
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (const PixelPoint& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // Each edge from point i to the point before it, with what every pixel's test needs worked out once.
    struct Edge {
        float ax, ay, ex, ey, invLen2, slope;
        bool spans;
    };
    std::vector<Edge> edges;
    edges.reserve(p.size());
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point. Repeated points get invLen2 = 0 and act as a single point; horizontal edges
    // get spans = false, as they have no slope to cross a ray with.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        const float len2 = ex * ex + ey * ey;
        edges.push_back(
            {p[i].x, p[i].y, ex, ey, len2 > 0 ? 1.0f / len2 : 0.0f, ey != 0 ? ex / ey : 0.0f, ey != 0});
    }
    Fill(x0, y0, x1, y1, colour, [&](float x, float y) {
        // The distance to the nearest edge, negative inside (crossings of a ray to the right: even-odd).
        float d2 = (x - p[0].x) * (x - p[0].x) + (y - p[0].y) * (y - p[0].y);
        bool inside = false;
        for (const Edge& e : edges) {
            const float wx = x - e.ax, wy = y - e.ay;
            const float t = Clamp01((wx * e.ex + wy * e.ey) * e.invLen2);
            const float bx = wx - e.ex * t, by = wy - e.ey * t;
            d2 = std::min(d2, bx * bx + by * by);
            // The > on both ends counts a vertex lying exactly on the ray's height for one side
            // only, so two edges meeting there do not cancel wrongly. For an edge from (10, 0) to
            // (20, 10) the slope is 1; at y = 5 it is crossed at x = 15, so a pixel at x = 12
            // flips.
            if (e.spans && (e.ay > y) != (e.ay + e.ey > y) && x < e.ax + (y - e.ay) * e.slope)
                inside = !inside;
        }
        // Edges are compared by squared distance, so each sample needs just one square root.
        const float d = std::sqrt(d2);
        return inside ? -d : d;
    });
}

void IconRaster::BeginOutline(float pixels) {
    rimPixels_ = std::max(pixels, 0.0f);
    // Sized and zeroed for the current cell, so SetCell has to come before this call.
    rim_.assign(static_cast<size_t>(cellSize_) * static_cast<size_t>(cellSize_), 0.0f);
}

void IconRaster::EndOutline(Rgba colour) {
    if (rimPixels_ <= 0 || rim_.empty())
        return;
    // Ends the gathering, so later shapes draw without a rim.
    rimPixels_ = 0;
    const int x1 = std::min(cellX_ + cellSize_, width_), y1 = std::min(cellY_ + cellSize_, height_);
    for (int y = cellY_; y < y1; ++y)
        for (int x = cellX_; x < x1; ++x) {
            const float cover = rim_[static_cast<size_t>((y - cellY_) * cellSize_ + (x - cellX_))];
            if (cover <= 0)
                continue;
            // The rim goes under: the pixel's own colour is composited over it.
            std::uint8_t* p = Pixel(x, y);
            // A copy, because the pixel is overwritten with the rim before its old colour is
            // blended back on top.
            const Rgba top{p[0], p[1], p[2], p[3]};
            // An opaque pixel would hide the rim completely.
            if (top.a == 255)
                continue;
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
            p[3] = static_cast<std::uint8_t>(cover * static_cast<float>(colour.a) + 0.5f);
            if (top.a > 0)
                Blend(x, y, top, 1.0f);
        }
    rim_.clear();
}

} // namespace rh
