#pragma once

#include <RemapColors.h>
#include <SpriteWriter.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// The demo pictures' drawing primitives: the palette's colour ramps and dithered shading,
// a little geometry, and painting shapes, balls and solids into a picture of palette
// indices.
namespace demoset {

using spritewriter::Picture;

inline constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------------------
// Colours. The game palette holds ramps of twelve shades, darkest first; shading picks a
// shade by brightness. Pixels in the two remap ranges (also twelve shades, darkest first)
// are translated by the colour selectors before they are looked up, so pictures drawn in
// them change colour with the selectors.

enum Ramp : uint8_t {
    Gray = 10,
    Olive = 22,
    Sand = 34,
    Gold = 46,
    Red = 58,
    Moss = 70,
    Fern = 82,
    Green = 94,
    Skin = 106,
    Lavender = 118,
    Blue = 130,
    Sea = 142,
    Purple = 154,
    Crimson = 166,
    Orange = 178,
    Cyan = 190,
    Color2 = render::kColor2First, // remapped by the "Color 2" selector
    Bark = 214,
    Color1 = render::kColor1First, // remapped by the "Color 1" selector
};
inline constexpr int kShades = 12;
static_assert(render::kColor1Last - render::kColor1First + 1 == kShades
    && render::kColor2Last - render::kColor2First + 1 == kShades);

inline constexpr std::array<uint8_t, 19> kAllRamps = { Color1, Color2, Gray, Olive, Sand, Gold, Red,
    Moss, Fern, Green, Skin, Lavender, Blue, Sea, Purple, Crimson, Orange, Cyan, Bark };

inline constexpr uint8_t kWhite = 21; // the lightest gray
inline constexpr uint8_t kYellow = 229;

// The threshold of the 4 x 4 ordered dither at pixel (x, y), from 0 to 1.
double DitherThreshold(int x, int y);

// Shade `level` (0 darkest, held to 0 to 11) of `ramp`.
uint8_t Level(uint8_t ramp, int level);

// The shade of `ramp` for a brightness from 0 to 1, dithered at pixel (x, y).
uint8_t Shade(uint8_t ramp, double brightness, int x, int y);

// ---------------------------------------------------------------------------------------
// Geometry. Pictures use x to the right, y down and z toward the viewer.

struct Vec3 {
    double X = 0, Y = 0, Z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return { a.X + b.X, a.Y + b.Y, a.Z + b.Z };
}
inline Vec3 operator*(Vec3 a, double s)
{
    return { a.X * s, a.Y * s, a.Z * s };
}
inline double Dot(Vec3 a, Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
inline Vec3 Normalize(Vec3 a)
{
    return a * (1.0 / std::sqrt(Dot(a, a)));
}

// Brightness of a surface with this normal: some ambient light, diffuse light and a
// highlight, lit from the upper left, in front of the picture.
double Lighting(Vec3 normal);

struct Point {
    double X = 0, Y = 0;
};

// Whether (x, y) lies inside the polygon, by counting edge crossings.
bool InsidePolygon(const std::vector<Point>& polygon, double x, double y);

double DistanceToSegment(Point p, Point a, Point b);

// ---------------------------------------------------------------------------------------
// Drawing. Every function paints only inside the picture; a pixel's centre is at +0.5.

void Put(Picture& picture, int x, int y, uint8_t color);

// Calls paint(x, y) for every pixel whose centre lies inside the box.
template<class PaintFn>
void ForEachPixel(
    Picture& picture, double left, double top, double right, double bottom, PaintFn paint)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(picture.Width - 1, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(picture.Height - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            paint(x, y);
}

// The look of one point of a surface: its ramp and its brightness from 0 to 1.
struct Surface {
    uint8_t Ramp = Gray;
    double Brightness = 0;
};

// A shaded ball (an ellipse when the radii differ) centred at (cx, cy). `surface` turns the
// unit normal and the lit brightness of each pixel into its look, for stripes and patterns.
template<class SurfaceFn>
void DrawBall(Picture& picture, double cx, double cy, double rx, double ry, SurfaceFn surface)
{
    ForEachPixel(picture, cx - rx, cy - ry, cx + rx, cy + ry, [&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d2 = dx * dx + dy * dy;
        if (d2 > 1.0)
            return;
        const Vec3 normal { dx, dy, std::sqrt(1.0 - d2) };
        const Surface look = surface(normal, Lighting(normal));
        picture.At(x, y) = Shade(look.Ramp, look.Brightness, x, y);
    });
}

void DrawBall(Picture& picture, double cx, double cy, double r, uint8_t ramp);

// A puff of cloud: a ball lit softly, so it stays light.
void DrawPuff(Picture& picture, double cx, double cy, double r);

template<class ColorFn>
void FillPolygon(Picture& picture, const std::vector<Point>& polygon, ColorFn color)
{
    double left = polygon[0].X, right = left, top = polygon[0].Y, bottom = top;
    for (const Point& p : polygon) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    ForEachPixel(picture, left, top, right, bottom, [&](int x, int y) {
        if (InsidePolygon(polygon, x + 0.5, y + 0.5))
            picture.At(x, y) = color(x, y);
    });
}

// A line `width` pixels thick with round ends.
void DrawLine(Picture& picture, Point a, Point b, double width, uint8_t color);

// A thin line through pixel centres, for the edges of solids.
void DrawEdge(Picture& picture, Point a, Point b, uint8_t color);

// A small generator of repeatable pseudo-random numbers, for star fields.
class Sequence {
public:
    explicit Sequence(uint64_t seed)
        : m_state(seed)
    {
    }
    double Next() // from 0 to 1
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53);
    }

private:
    uint64_t m_state;
};

void DrawStar(Picture& picture, int x, int y, bool large);

// ---------------------------------------------------------------------------------------
// Solids: convex polyhedra centred on the origin, each face in its own ramp, drawn flat
// shaded with darker edges.

struct Solid {
    std::vector<Vec3> Vertices;
    std::vector<std::vector<int>> Faces;
    std::vector<uint8_t> FaceRamps;
};

Solid Cube();
Solid Octahedron();

// Turns the solid by `yaw` about the vertical axis, tips its top toward the viewer by
// `pitch`, and draws it at (cx, cy) with its unit size `scale` pixels.
void DrawSolid(Picture& picture, const Solid& solid, double yaw, double pitch, double cx, double cy,
    double scale);

} // namespace demoset
