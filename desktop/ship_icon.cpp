// Draws the game's icon from the craft's outline file: the craft as the
// game shows it at the start, nose up, in white lines on black, written as
// SVG. The hicolor PNGs are rendered from it.
//
// Usage: ship_icon SHIP_OUTLINE_FILE SVG_FILE

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "game/outline_loader.h"
#include "world/records.h"

namespace {

constexpr double kIconSize = 256;
// The craft's widest side fills this share of the icon.
constexpr double kFill = 0.8;
// Thin strokes like the game's lines, yet still a pixel wide at 48 px.
constexpr double kStrokeWidth = kIconSize / 40;
// The craft's heading at the start of a game: straight up.
constexpr double kStartHeadingDegrees = 270;

struct Point {
    double x;
    double y;
};

Point polar(int angle_degrees, int radius) {
    const double radians = (angle_degrees + kStartHeadingDegrees) * std::numbers::pi / 180;
    return {std::cos(radians) * radius, std::sin(radians) * radius};
}

struct Segment {
    Point from;
    Point to;
};

std::string svg_of(const std::vector<Segment>& segments) {
    double left = segments.front().from.x;
    double right = left;
    double top = segments.front().from.y;
    double bottom = top;
    for (const Segment& segment : segments) {
        for (const Point& point : {segment.from, segment.to}) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
    }
    const double extent = std::max({right - left, bottom - top, 1.0});
    const double scale = kFill * kIconSize / extent;
    const double offset_x = kIconSize / 2 - scale * (left + right) / 2;
    const double offset_y = kIconSize / 2 - scale * (top + bottom) / 2;

    std::string svg;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                  "viewBox=\"0 0 %g %g\">\n"
                  "  <rect width=\"%g\" height=\"%g\" fill=\"#000000\"/>\n"
                  "  <g stroke=\"#ffffff\" stroke-width=\"%g\" stroke-linecap=\"square\">\n",
                  kIconSize, kIconSize, kIconSize, kIconSize, kIconSize, kIconSize, kStrokeWidth);
    svg += buffer;
    for (const Segment& segment : segments) {
        std::snprintf(buffer, sizeof buffer,
                      "    <line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n",
                      offset_x + scale * segment.from.x, offset_y + scale * segment.from.y,
                      offset_x + scale * segment.to.x, offset_y + scale * segment.to.y);
        svg += buffer;
    }
    svg += "  </g>\n</svg>\n";
    return svg;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHIP_OUTLINE_FILE SVG_FILE\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot read the craft's outline\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(input), {}};
    const game::OutlineParse parse = game::parse_outline(text);
    if (!parse.problem.empty() || parse.records.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1],
                     parse.problem.empty() ? "no outline segment" : parse.problem.c_str());
        return 1;
    }

    std::vector<Segment> segments;
    for (const world::Outline_segment& record : parse.records) {
        segments.push_back(
            {polar(record.angle1, record.radius1), polar(record.angle2, record.radius2)});
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << svg_of(segments);
    if (!output.flush()) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[2]);
        return 1;
    }
    return 0;
}
