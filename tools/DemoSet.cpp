#include "DemoSet.h"

#include <GameFiles.h>
#include <RemapColors.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace demoset {

using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace {

constexpr double kPi = std::numbers::pi;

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
constexpr int kShades = 12;
static_assert(render::kColor1Last - render::kColor1First + 1 == kShades
    && render::kColor2Last - render::kColor2First + 1 == kShades);

constexpr std::array<uint8_t, 19> kAllRamps = { Color1, Color2, Gray, Olive, Sand, Gold, Red, Moss,
    Fern, Green, Skin, Lavender, Blue, Sea, Purple, Crimson, Orange, Cyan, Bark };

constexpr uint8_t kWhite = 21; // the lightest gray
constexpr uint8_t kYellow = 229;

// 4 x 4 ordered dither: with twelve shades a smooth surface needs it to look smooth.
constexpr uint8_t kBayer[4][4]
    = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

double DitherThreshold(int x, int y)
{
    return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t Level(uint8_t ramp, int level)
{
    return static_cast<uint8_t>(ramp + std::clamp(level, 0, kShades - 1));
}

// The shade of `ramp` for a brightness from 0 to 1, dithered at pixel (x, y).
uint8_t Shade(uint8_t ramp, double brightness, int x, int y)
{
    return Level(
        ramp, static_cast<int>(std::floor(brightness * (kShades - 1) + DitherThreshold(x, y))));
}

// ---------------------------------------------------------------------------------------
// Geometry. Pictures use x to the right, y down and z toward the viewer.

struct Vec3 {
    double X = 0, Y = 0, Z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b)
{
    return { a.X + b.X, a.Y + b.Y, a.Z + b.Z };
}
Vec3 operator*(Vec3 a, double s)
{
    return { a.X * s, a.Y * s, a.Z * s };
}
double Dot(Vec3 a, Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
Vec3 Normalize(Vec3 a)
{
    return a * (1.0 / std::sqrt(Dot(a, a)));
}

// Light from the upper left, in front of the picture.
const Vec3 kLight = Normalize({ -0.5, -0.6, 0.65 });
const Vec3 kHalfway = Normalize(kLight + Vec3 { 0, 0, 1 });

// Brightness of a surface with this normal: some ambient light, diffuse light and a
// highlight.
double Lighting(Vec3 normal)
{
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double highlight = std::pow(std::max(0.0, Dot(normal, kHalfway)), 28.0);
    return std::clamp(0.12 + 0.78 * diffuse + 0.45 * highlight, 0.0, 1.0);
}

struct Point {
    double X = 0, Y = 0;
};

// Whether (x, y) lies inside the polygon, by counting edge crossings.
bool InsidePolygon(const std::vector<Point>& polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    const double t
        = length2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0) : 0.0;
    const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
    return std::sqrt(ex * ex + ey * ey);
}

// ---------------------------------------------------------------------------------------
// Drawing. Every function paints only inside the picture; a pixel's centre is at +0.5.

void Put(Picture& picture, int x, int y, uint8_t color)
{
    if (x >= 0 && y >= 0 && x < picture.Width && y < picture.Height)
        picture.At(x, y) = color;
}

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

void DrawBall(Picture& picture, double cx, double cy, double r, uint8_t ramp)
{
    DrawBall(picture, cx, cy, r, r, [ramp](Vec3, double lit) { return Surface { ramp, lit }; });
}

// A puff of cloud: a ball lit softly, so it stays light.
void DrawPuff(Picture& picture, double cx, double cy, double r)
{
    DrawBall(picture, cx, cy, r, r, [](Vec3, double lit) {
        return Surface { Gray, 0.55 + 0.45 * lit };
    });
}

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
void DrawLine(Picture& picture, Point a, Point b, double width, uint8_t color)
{
    const double r = width / 2;
    ForEachPixel(picture, std::min(a.X, b.X) - r, std::min(a.Y, b.Y) - r, std::max(a.X, b.X) + r,
        std::max(a.Y, b.Y) + r, [&](int x, int y) {
            if (DistanceToSegment({ x + 0.5, y + 0.5 }, a, b) <= r)
                picture.At(x, y) = color;
        });
}

// A thin line through pixel centres, for the edges of solids.
void DrawEdge(Picture& picture, Point a, Point b, uint8_t color)
{
    const int steps
        = static_cast<int>(std::ceil(std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Put(picture, static_cast<int>(std::floor(a.X + t * (b.X - a.X))),
            static_cast<int>(std::floor(a.Y + t * (b.Y - a.Y))), color);
    }
}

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

void DrawStar(Picture& picture, int x, int y, bool large)
{
    Put(picture, x, y, kWhite);
    if (!large)
        return;
    for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
        Put(picture, x + dx, y + dy, kYellow);
}

// ---------------------------------------------------------------------------------------
// Solids: convex polyhedra centred on the origin, each face in its own ramp, drawn flat
// shaded with darker edges.

struct Solid {
    std::vector<Vec3> Vertices;
    std::vector<std::vector<int>> Faces;
    std::vector<uint8_t> FaceRamps;
};

Solid Cube()
{
    Solid cube;
    for (int i = 0; i < 8; ++i)
        cube.Vertices.push_back({ i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0 });
    cube.Faces = { { 0, 2, 6, 4 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 }, { 0, 1, 3, 2 },
        { 4, 5, 7, 6 } };
    cube.FaceRamps = { Color1, Color1, Color2, Color2, Blue, Blue };
    return cube;
}

Solid Octahedron()
{
    Solid solid;
    solid.Vertices
        = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    for (int x : { 0, 1 })
        for (int y : { 2, 3 })
            for (int z : { 4, 5 })
                solid.Faces.push_back({ x, y, z });
    solid.FaceRamps = { Color1, Color2, Color2, Gold, Color2, Gold, Color1, Color2 };
    return solid;
}

// Turns the solid by `yaw` about the vertical axis, tips its top toward the viewer by
// `pitch`, and draws it at (cx, cy) with its unit size `scale` pixels.
void DrawSolid(Picture& picture, const Solid& solid, double yaw, double pitch, double cx, double cy,
    double scale)
{
    std::vector<Vec3> turned;
    for (const Vec3& v : solid.Vertices) {
        const double x = v.X * std::cos(yaw) + v.Z * std::sin(yaw);
        const double z = -v.X * std::sin(yaw) + v.Z * std::cos(yaw);
        turned.push_back({ x, v.Y * std::cos(pitch) + z * std::sin(pitch),
            -v.Y * std::sin(pitch) + z * std::cos(pitch) });
    }
    for (size_t f = 0; f < solid.Faces.size(); ++f) {
        Vec3 centre;
        std::vector<Point> outline;
        for (int i : solid.Faces[f]) {
            centre = centre + turned[i];
            outline.push_back({ cx + turned[i].X * scale, cy + turned[i].Y * scale });
        }
        const Vec3 normal = Normalize(centre); // the solids are regular and centred
        if (normal.Z <= 1e-9)
            continue;
        const uint8_t ramp = solid.FaceRamps[f];
        const double brightness = Lighting(normal);
        FillPolygon(picture, outline, [&](int x, int y) { return Shade(ramp, brightness, x, y); });
        for (size_t i = 0; i < outline.size(); ++i)
            DrawEdge(picture, outline[i], outline[(i + 1) % outline.size()], Level(ramp, 1));
    }
}

// ---------------------------------------------------------------------------------------
// The pictures.

// A planet striped in the Color 1 range with a tilted ring in the Color 2 range, in front of
// a few stars.
Picture RingedPlanet(int width, int height, double radius)
{
    Picture picture(width, height);
    Sequence random(1994);
    for (int i = 0; i < width * height / 1400; ++i)
        DrawStar(picture, static_cast<int>(random.Next() * width),
            static_cast<int>(random.Next() * height), random.Next() < 0.3);

    const double cx = width / 2.0, cy = height / 2.0, tilt = -0.22;
    const double outerA = radius * 2.0, outerB = radius * 0.48;
    const double innerA = radius * 1.3, innerB = radius * 0.31;
    auto ring = [&](double px, double py, bool farHalf) {
        const double dx = px - cx, dy = py - cy;
        const double u = dx * std::cos(tilt) + dy * std::sin(tilt);
        const double v = -dx * std::sin(tilt) + dy * std::cos(tilt);
        if ((v < 0) != farHalf)
            return -1.0;
        const double outer = (u / outerA) * (u / outerA) + (v / outerB) * (v / outerB);
        const double inner = (u / innerA) * (u / innerA) + (v / innerB) * (v / innerB);
        return outer <= 1.0 && inner > 1.0 ? std::sqrt(outer) : -1.0;
    };
    auto paintRing = [&](bool farHalf) {
        ForEachPixel(picture, 0, 0, width, height, [&](int x, int y) {
            const double q = ring(x + 0.5, y + 0.5, farHalf);
            if (q >= 0)
                picture.At(x, y)
                    = Shade(Color2, 0.5 + 0.35 * std::sin(q * 38.0) - (farHalf ? 0.12 : 0.0), x, y);
        });
    };
    paintRing(true);
    DrawBall(picture, cx, cy, radius, radius, [](Vec3 n, double lit) {
        // Bands of cloud along the latitudes, one of them in the other remap range.
        const double latitude = n.Y + 0.08 * n.X;
        if (std::abs(latitude - 0.32) < 0.07)
            return Surface { Color2, lit * 0.9 };
        return Surface { Color1, lit * (0.84 + 0.16 * std::sin(latitude * 15.0)) };
    });
    paintRing(false);
    return picture;
}

// Frame `frame` of `frames` of the solid turning once round; `reach` is its largest distance
// from its centre in its own units.
Picture SolidFrame(const Solid& solid, double reach, int size, int frame, int frames)
{
    Picture picture(size, size);
    DrawSolid(picture, solid, 2 * kPi * frame / frames, 0.5, size / 2.0, size / 2.0,
        (size / 2.0 - 1) / reach);
    return picture;
}

constexpr double kCubeReach = 1.7320508075688772; // half its diagonal
constexpr double kOctahedronReach = 1.0;

// A Ferris wheel turned by `angle`; gondolas alternate between the two remap ranges.
Picture FerrisWheel(double angle)
{
    Picture picture(160, 180);
    const Point hub { 80, 78 };
    const double radius = 66;

    ForEachPixel(picture, 0, 0, 160, 180, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - hub.X, y + 0.5 - hub.Y);
        if (std::abs(d - radius) < 2.2)
            picture.At(x, y) = Shade(Gray, 0.75 - 0.3 * (y - hub.Y) / radius, x, y);
        else if (std::abs(d - (radius - 7)) < 0.8)
            picture.At(x, y) = Level(Gray, 6);
    });
    for (int k = 0; k < 8; ++k) {
        const double a = angle + k * kPi / 4;
        DrawLine(picture, hub, { hub.X + radius * std::cos(a), hub.Y + radius * std::sin(a) }, 1.4,
            Level(Gray, 7));
    }
    DrawLine(picture, hub, { 34, 172 }, 4, Level(Bark, 4));
    DrawLine(picture, hub, { 126, 172 }, 4, Level(Bark, 6));
    DrawBall(picture, hub.X, hub.Y, 6, Gray);
    for (int k = 0; k < 8; ++k) {
        const double a = angle + k * kPi / 4;
        const Point p { hub.X + radius * std::cos(a), hub.Y + radius * std::sin(a) };
        const uint8_t ramp = k % 2 ? Color2 : Color1;
        DrawLine(picture, p, { p.X, p.Y + 6 }, 1, Level(Gray, 3));
        ForEachPixel(picture, p.X - 7, p.Y + 5, p.X + 7, p.Y + 16, [&](int x, int y) {
            const double dx = x + 0.5 - p.X, dy = y + 0.5 - (p.Y + 5);
            if (std::abs(dx) > 7 || dy < 0 || dy > 11 || (dy > 7 && std::abs(dx) > 7 - (dy - 7)))
                return;
            picture.At(x, y)
                = dy < 2 ? Level(ramp, 10) : Shade(ramp, 0.8 - dy / 16 - dx / 40, x, y);
        });
    }
    ForEachPixel(picture, 18, 172, 142, 180, [&](int x, int y) {
        if (x + 0.5 >= 18 && x + 0.5 <= 142)
            picture.At(x, y) = Shade(Bark, y == 172 ? 0.8 : 0.45 - (x - 80) / 300.0, x, y);
    });
    return picture;
}

// A beach ball bouncing and spinning: frame `frame` of `frames`.
// The ball's hot spot is on the ground below it.
Picture BouncingBall(int frame, int frames)
{
    Picture picture(84, 180);
    const double t = static_cast<double>(frame) / frames;
    const double height = std::sin(kPi * t);
    const double squash = height < 0.12 ? 1.0 - 0.3 * (0.12 - height) / 0.12 : 1.0;
    const double ry = 22 * squash, rx = 22 / std::sqrt(squash);
    const double shadow = 24 * (1.0 - 0.55 * height);
    ForEachPixel(picture, 42 - shadow, 170, 42 + shadow, 178, [&](int x, int y) {
        const double dx = (x + 0.5 - 42) / shadow, dy = (y + 0.5 - 174) / 4.0;
        if (dx * dx + dy * dy <= 1)
            picture.At(x, y) = Level(Gray, (x + y) % 2);
    });
    // Six panels that alternate between the remap ranges, with a cap on top; it turns as
    // it flies.
    const double spin = t * kPi;
    DrawBall(picture, 42, 173 - ry - height * 124, rx, ry, [spin](Vec3 n, double lit) {
        if (n.Y < -0.93)
            return Surface { Gold, lit };
        const double longitude = std::atan2(n.X, n.Z) + spin;
        const bool first = static_cast<int>(std::floor(longitude / (kPi / 3) + 12)) % 2 != 0;
        return Surface { first ? Color1 : Color2, lit };
    });
    return picture;
}

Picture Ball(double radius, uint8_t ramp)
{
    const int size = static_cast<int>(std::ceil(radius * 2));
    Picture picture(size, size);
    DrawBall(picture, size / 2.0, size / 2.0, radius, ramp);
    return picture;
}

// Twelve shades in blocks above the same ramp as a smooth dithered gradient.
Picture RampStrip(uint8_t ramp)
{
    Picture picture(96, 32);
    ForEachPixel(picture, 0, 0, 96, 32, [&](int x, int y) {
        picture.At(x, y) = y < 16 ? Level(ramp, x / 8) : Shade(ramp, x / 95.0, x, y);
    });
    return picture;
}

// All 256 palette indices in a 16 x 16 grid of cells; index 0's cell stays transparent.
Picture PaletteChart()
{
    Picture picture(160, 160);
    ForEachPixel(picture, 0, 0, 160, 160, [&](int x, int y) {
        if (x % 10 != 9 && y % 10 != 9)
            picture.At(x, y) = static_cast<uint8_t>(y / 10 * 16 + x / 10);
    });
    return picture;
}

// A diamond floor tile, twice as wide as tall, checkered in two shades of a ramp.
Picture DiamondTile(int width, uint8_t ramp)
{
    const int height = width / 2;
    Picture picture(width, height);
    ForEachPixel(picture, 0, 0, width, height, [&](int x, int y) {
        const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
        if (std::abs(u) + std::abs(v) > 1)
            return;
        const int cell = static_cast<int>(std::floor((u + v + 2) * 2))
            + static_cast<int>(std::floor((u - v + 2) * 2));
        const bool edge = std::abs(u) + std::abs(v) > 1 - 3.0 / height;
        picture.At(x, y) = edge ? Level(ramp, v < 0 ? 10 : 2) : Level(ramp, cell % 2 ? 7 : 4);
    });
    return picture;
}

Picture SquareChecker(int size, uint8_t rampA, uint8_t rampB)
{
    Picture picture(size, size);
    ForEachPixel(picture, 0, 0, size, size, [&](int x, int y) {
        const bool a = (x / 8 + y / 8) % 2 == 0;
        picture.At(x, y) = Shade(a ? rampA : rampB, 0.75 - 0.35 * (x + y) / (2.0 * size), x, y);
    });
    return picture;
}

// Icon shapes, as tests of a point in the square from -1 to 1 (y down).
enum class IconShape {
    Star,
    Heart,
    Gem,
    Coin,
    ArrowRight,
    ArrowDown,
    ArrowLeft,
    ArrowUp,
    Flag,
    Tree,
    Crescent,
    House,
    Plus,
    Bolt,
    Drop,
    Ring,
    Note,
    Shield,
};
constexpr int kIconShapeCount = 18;

std::vector<Point> StarOutline()
{
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 0.42 : 0.98, a = -kPi / 2 + i * kPi / 5;
        star.push_back({ r * std::cos(a), r * std::sin(a) + 0.08 });
    }
    return star;
}

bool InsideIcon(IconShape shape, double u, double v)
{
    static const std::vector<Point> star = StarOutline();
    static const std::vector<Point> gem
        = { { -0.55, -0.7 }, { 0.55, -0.7 }, { 0.95, -0.2 }, { 0, 0.95 }, { -0.95, -0.2 } };
    static const std::vector<Point> arrow = { { -0.9, -0.3 }, { 0.1, -0.3 }, { 0.1, -0.78 },
        { 0.95, 0 }, { 0.1, 0.78 }, { 0.1, 0.3 }, { -0.9, 0.3 } };
    static const std::vector<Point> house = { { 0, -0.95 }, { 0.95, -0.1 }, { 0.7, -0.1 },
        { 0.7, 0.9 }, { -0.7, 0.9 }, { -0.7, -0.1 }, { -0.95, -0.1 } };
    static const std::vector<Point> bolt = { { 0.25, -0.95 }, { -0.55, 0.12 }, { -0.05, 0.12 },
        { -0.3, 0.95 }, { 0.6, -0.2 }, { 0.1, -0.2 }, { 0.45, -0.95 } };
    static const std::vector<Point> drop = { { 0, -0.95 }, { 0.5, 0.05 }, { -0.5, 0.05 } };
    static const std::vector<Point> noteFlag
        = { { 0.12, -0.92 }, { 0.7, -0.42 }, { 0.62, -0.25 }, { 0.12, -0.58 } };
    auto disc = [&](double cx, double cy, double r) {
        return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
    };
    switch (shape) {
    case IconShape::Star:
        return InsidePolygon(star, u, v);
    case IconShape::Heart: {
        const double x = u * 1.22, y = -v * 1.22 + 0.12;
        const double a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    }
    case IconShape::Gem:
        return InsidePolygon(gem, u, v);
    case IconShape::Coin:
        return disc(0, 0, 0.92) && !(disc(0, 0, 0.62) && !disc(0, 0, 0.5));
    case IconShape::ArrowRight:
        return InsidePolygon(arrow, u, v);
    case IconShape::ArrowDown:
        return InsidePolygon(arrow, v, -u);
    case IconShape::ArrowLeft:
        return InsidePolygon(arrow, -u, v);
    case IconShape::ArrowUp:
        return InsidePolygon(arrow, -v, u);
    case IconShape::Flag: {
        const double wave = 0.12 * std::sin(3.5 * u);
        return (u > -0.82 && u < -0.66 && v > -0.92 && v < 0.96)
            || (u >= -0.66 && u < 0.88 && v > -0.86 + wave && v < -0.08 + wave);
    }
    case IconShape::Tree:
        return InsidePolygon(
                   std::vector<Point> { { 0, -0.96 }, { 0.78, 0.45 }, { -0.78, 0.45 } }, u, v)
            || (std::abs(u) < 0.16 && v >= 0.45 && v < 0.96);
    case IconShape::Crescent:
        return disc(0, 0, 0.9) && !disc(0.38, -0.22, 0.74);
    case IconShape::House:
        return InsidePolygon(house, u, v) && !(std::abs(u) < 0.2 && v > 0.35);
    case IconShape::Plus:
        return (std::abs(u) < 0.3 && std::abs(v) < 0.92)
            || (std::abs(v) < 0.3 && std::abs(u) < 0.92);
    case IconShape::Bolt:
        return InsidePolygon(bolt, u, v);
    case IconShape::Drop:
        return disc(0, 0.35, 0.58) || InsidePolygon(drop, u, v);
    case IconShape::Ring:
        return disc(0, 0, 0.94) && !disc(0, 0, 0.56);
    case IconShape::Note: {
        const double ex = (u + 0.28) / 0.36, ey = (v - 0.62) / 0.26;
        return ex * ex + ey * ey <= 1 || (u > 0.0 && u < 0.12 && v > -0.92 && v < 0.62)
            || InsidePolygon(noteFlag, u, v);
    }
    case IconShape::Shield:
        return std::abs(u) < 0.82 && v > -0.9
            && (v < 0.15 || std::abs(u) < 0.82 * (1 - (v - 0.15) / 0.8));
    }
    return false;
}

// An icon: light at the top left, dark at the bottom right, with a dark outline.
Picture Icon(IconShape shape, int size, uint8_t ramp)
{
    Picture picture(size, size);
    std::vector<uint8_t> inside(static_cast<size_t>(size) * size);
    // One pixel is kept free all round for the outline.
    const double scale = (size - 2) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            inside[static_cast<size_t>(y) * size + x]
                = InsideIcon(shape, (x + 0.5 - size / 2.0) / scale, (y + 0.5 - size / 2.0) / scale);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size
            && inside[static_cast<size_t>(y) * size + x];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (in(x, y))
                picture.At(x, y) = Shade(ramp, 0.95 - 0.6 * (x + y) / (2.0 * size), x, y);
            else if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))
                picture.At(x, y) = Level(ramp, 1);
        }
    return picture;
}

// A sunset over the sea, wider than the view.
Picture Sunset()
{
    Picture picture(300, 180);
    const int horizon = 112;
    const Point sun { 150, horizon };
    ForEachPixel(picture, 0, 0, 300, 180, [&](int x, int y) {
        const double t = static_cast<double>(y) / horizon;
        if (y < horizon) {
            // Purple high up, through red into orange at the horizon, growing lighter.
            const double band = t * 3 + (DitherThreshold(x, y) - 0.5) * 0.8;
            const uint8_t ramp = band < 1 ? Purple : band < 2 ? Crimson : Orange;
            picture.At(x, y) = Shade(ramp, 0.3 + 0.45 * t, x, y);
            const double d = std::hypot(x + 0.5 - sun.X, y + 0.5 - sun.Y);
            if (d < 36)
                picture.At(x, y) = d < 33 ? Shade(Gold, 1.0 - d / 90, x, y) : Level(Orange, 11);
            const double hills = 96 + 7 * std::sin(x / 23.0) + 5 * std::sin(x / 9.0 + 1)
                + 30 * std::pow(std::abs(x - 150.0) / 150.0, 3);
            if (y >= hills)
                picture.At(x, y) = Level(Purple, 1 + (x / 3 + y) % 2);
        } else {
            const double depth = (y - horizon) / 68.0;
            uint8_t color
                = Shade(Blue, 0.3 + 0.35 * depth + 0.1 * std::sin(y * 1.7 + x * 0.07), x, y);
            const double glitter = 36 * (1 - depth * 0.55);
            if (std::abs(x + 0.5 - sun.X) < glitter
                && std::sin(y * 1.3 + std::sin(x * 0.21) * 2) > 0.3)
                color = Level(Gold, 9 + (x + y) % 3);
            picture.At(x, y) = color;
        }
    });
    return picture;
}

// An airship larger than the view in both directions: its envelope in the Color 1 range
// with a band in the Color 2 range. Every row's pixels form one stretch that starts within
// the first 256 columns, as the run-length format needs.
Picture Airship()
{
    Picture picture(380, 300);
    const double cx = 200, cy = 130, rx = 178, ry = 64;
    // Fins at the tail (left), then the envelope over their roots.
    for (double sign : { -1.0, 1.0 }) {
        const std::vector<Point> fin = { { 28, cy + sign * 20 }, { 120, cy + sign * 20 },
            { 66, cy + sign * 108 }, { 26, cy + sign * 108 } };
        FillPolygon(picture, fin, [&](int x, int y) {
            return Shade(Color2, 0.7 - (y - cy) * sign / 240 - x / 700.0, x, y);
        });
    }
    DrawBall(picture, cx, cy, rx, ry, [](Vec3 n, double lit) {
        return Surface { std::abs(n.Y) < 0.16 ? Color2 : Color1, lit };
    });
    // The gondola hangs from the envelope's underside.
    ForEachPixel(picture, 150, cy + ry - 6, 252, cy + ry + 30, [&](int x, int y) {
        const double top = cy + ry - 6, dy = y + 0.5 - top, dx = x + 0.5;
        if (dx < 150 || dx > 252 || dy < 0 || dy > 36
            || (dy > 26 && (dx < 150 + (dy - 26) * 2 || dx > 252 - (dy - 26) * 2)))
            return;
        const bool window
            = dy > 12 && dy < 22 && static_cast<int>(dx - 156) % 14 < 8 && dx > 156 && dx < 246;
        picture.At(x, y) = window ? Level(Cyan, 10 - static_cast<int>(dy - 12) / 4)
                                  : Shade(Sand, 0.75 - dy / 60, x, y);
    });
    // A propeller behind the gondola.
    DrawLine(picture, { 142, cy + ry + 6 }, { 150, cy + ry + 6 }, 3, Level(Gray, 4));
    DrawLine(picture, { 141, cy + ry - 8 }, { 141, cy + ry + 20 }, 3, Level(Gray, 7));
    // Its shadow on the ground, and a cloud passing under it.
    ForEachPixel(picture, 70, 278, 330, 294, [&](int x, int y) {
        const double dx = (x + 0.5 - 200) / 128, dy = (y + 0.5 - 286) / 8;
        if (dx * dx + dy * dy <= 1)
            picture.At(x, y) = Level(Gray, (x + y) % 2);
    });
    for (const auto& [x, y, r] : { std::tuple { 40.0, 262.0, 14.0 }, { 62.0, 254.0, 18.0 },
             { 86.0, 262.0, 13.0 }, { 60.0, 266.0, 12.0 } })
        DrawPuff(picture, x, y, r);
    return picture;
}

// A lighthouse taller than the view, its stripes in the Color 1 range.
Picture Lighthouse()
{
    Picture picture(100, 300);
    const double cx = 50;
    // Beams of light either side of the lamp.
    for (double sign : { -1.0, 1.0 }) {
        const std::vector<Point> beam
            = { { cx, 40 }, { cx + sign * 50, 26 }, { cx + sign * 50, 56 } };
        FillPolygon(picture, beam,
            [&](int x, int y) { return Shade(Gold, 1.0 - std::abs(x + 0.5 - cx) / 90, x, y); });
    }
    ForEachPixel(picture, 0, 60, 100, 268, [&](int x, int y) {
        const double halfWidth = 12 + 7 * (y - 60) / 208.0;
        const double u = (x + 0.5 - cx) / halfWidth;
        if (std::abs(u) > 1)
            return;
        const Vec3 normal { u, 0, std::sqrt(1 - u * u) };
        const bool stripe = ((y - 60) / 32) % 2 == 0;
        picture.At(x, y)
            = Shade(stripe ? Color1 : Gray, Lighting(normal) * (stripe ? 1.0 : 1.15), x, y);
    });
    ForEachPixel(picture, 30, 52, 70, 60, [&](int x, int y) {
        if (y < 54 || x % 4 == 0)
            picture.At(x, y) = Level(Gray, 3);
    });
    ForEachPixel(picture, 38, 30, 62, 52, [&](int x, int y) {
        picture.At(x, y) = x % 8 == 6 || y == 30 ? Level(Gray, 2)
                                                 : Shade(Gold, 1.0 - std::abs(x - cx) / 40, x, y);
    });
    FillPolygon(picture, { { 34, 31 }, { 66, 31 }, { 50, 13 } },
        [&](int x, int y) { return Shade(Color2, 0.85 - (x - 34) / 40.0, x, y); });
    DrawBall(picture, cx, 12, 3, Color2);
    for (const auto& [x, y, r] : { std::tuple { 30.0, 280.0, 20.0 }, { 72.0, 284.0, 18.0 },
             { 50.0, 288.0, 16.0 }, { 14.0, 292.0, 10.0 }, { 88.0, 292.0, 10.0 } })
        DrawBall(picture, x, y, r, Gray);
    return picture;
}

// ---------------------------------------------------------------------------------------
// Entries.

// One encoded entry: the record (StartAddress is filled in when it is added) and its bytes.
struct Sprite {
    TIndexEntry Entry;
    std::vector<uint8_t> Data;
};

TIndexEntry Record(const Picture& picture, int xoff, int yoff, uint16_t flags)
{
    TIndexEntry entry;
    entry.Width = static_cast<uint16_t>(picture.Width);
    entry.Height = static_cast<uint16_t>(picture.Height);
    entry.Xoff = static_cast<int16_t>(xoff);
    entry.Yoff = static_cast<int16_t>(yoff);
    entry.Flags = flags;
    return entry;
}

Sprite Plain(const Picture& picture, int xoff, int yoff, uint16_t flags = gamedata::kFlagsPlain)
{
    return { Record(picture, xoff, yoff, flags), spritewriter::EncodePlain(picture) };
}

Sprite RunLength(
    const Picture& picture, int xoff, int yoff, uint16_t flags = gamedata::kFlagsRunLength)
{
    std::optional<std::vector<uint8_t>> data = spritewriter::EncodeRunLength(picture);
    if (!data)
        throw std::logic_error("a demo picture cannot be stored run-length encoded");
    return { Record(picture, xoff, yoff, flags), std::move(*data) };
}

// Offsets that put the hot spot at the picture's centre.
Sprite PlainCentred(const Picture& p, uint16_t flags = gamedata::kFlagsPlain)
{
    return Plain(p, -p.Width / 2, -p.Height / 2, flags);
}
Sprite RunLengthCentred(const Picture& p, uint16_t flags = gamedata::kFlagsRunLength)
{
    return RunLength(p, -p.Width / 2, -p.Height / 2, flags);
}

Sprite Palette(int count, int first)
{
    TIndexEntry entry;
    entry.Width = static_cast<uint16_t>(count);
    entry.Xoff = static_cast<int16_t>(first);
    entry.Flags = gamedata::kFlagsPalette;
    return { entry, spritewriter::EncodePaletteData(count, static_cast<uint8_t>(first)) };
}

void Add(spritewriter::SpriteFileWriter& set, const Sprite& sprite)
{
    set.Add(sprite.Entry, sprite.Data);
}

void AddNothing(spritewriter::SpriteFileWriter& set)
{
    set.AddRecord(TIndexEntry {});
}

} // namespace

spritewriter::SpriteFileWriter BuildDemoSet()
{
    spritewriter::SpriteFileWriter set;
    Add(set, RunLengthCentred(RingedPlanet(232, 150, 54)));

    constexpr int kFrames = 32;
    const Solid cube = Cube();
    for (int f = 0; f < kFrames; ++f)
        Add(set, RunLengthCentred(SolidFrame(cube, kCubeReach, 128, f, kFrames)));
    AddNothing(set);

    for (int f = 0; f < kFrames; ++f) // the hot spot is at the foot of the wheel
        Add(set, RunLength(FerrisWheel(2 * kPi * f / kFrames / 2), -80, -176));
    for (int f = 0; f < 16; ++f)
        Add(set, RunLength(BouncingBall(f, 16), -42, -174));
    AddNothing(set);

    const Solid octahedron = Octahedron();
    for (int f = 0; f < kFrames; ++f)
        Add(set,
            RunLengthCentred(SolidFrame(octahedron, kOctahedronReach, 120, f, kFrames),
                gamedata::kFlagsRunLengthAlt));

    for (uint8_t ramp : kAllRamps)
        Add(set, PlainCentred(Ball(10, ramp)));
    for (uint8_t ramp : kAllRamps)
        Add(set, RunLengthCentred(Ball(22, ramp)));
    for (uint8_t ramp : kAllRamps)
        Add(set, RunLengthCentred(Ball(46, ramp), gamedata::kFlagsRunLengthAlt));

    for (uint8_t ramp : kAllRamps)
        Add(set, PlainCentred(RampStrip(ramp)));
    Add(set, PlainCentred(PaletteChart()));

    // Floor tiles hang below their hot spot at the top corner, as floors are placed.
    for (size_t i = 0; i < 10; ++i) {
        const Picture tile = DiamondTile(128, kAllRamps[i * 2 % kAllRamps.size()]);
        Add(set, i % 2 ? Plain(tile, -64, 4) : RunLength(tile, -64, 4));
    }
    for (size_t i = 0; i < 8; ++i)
        Add(set,
            PlainCentred(SquareChecker(64, kAllRamps[i], kAllRamps[(i + 5) % kAllRamps.size()])));

    // Icons twice: centred on the hot spot, then to its lower right like a badge.
    for (int i = 0; i < kIconShapeCount; ++i)
        Add(set, RunLengthCentred(Icon(static_cast<IconShape>(i), 48, kAllRamps[2 + i % 17])));
    for (int i = 0; i < kIconShapeCount; ++i)
        Add(set, Plain(Icon(static_cast<IconShape>(i), 32, i % 2 ? Color1 : Color2), 6, 4));

    Add(set, PlainCentred(Sunset()));
    Add(set, RunLengthCentred(Airship()));
    Add(set, Plain(Lighthouse(), -50, -296, gamedata::kFlagsPlainAlt));
    Add(set, RunLengthCentred(Ball(120, Color1)));

    Add(set, Palette(236, 10));
    Add(set, Palette(12, 202));
    Add(set, Palette(12, 243));
    Add(set, Palette(256, 0));

    // Entries that draw nothing: an empty record, and two with data under other flags.
    AddNothing(set);
    Sprite other = RunLengthCentred(Icon(IconShape::Star, 24, Gold));
    other.Entry.Flags = 2;
    Add(set, other);
    other.Entry.Flags = 16;
    Add(set, other);
    return set;
}

spritewriter::SpriteFileWriter BuildFullSet()
{
    // The pictures to reuse, by kind.
    std::vector<Sprite> small, medium, plain, large, palettes;
    const Solid cube = Cube(), octahedron = Octahedron();
    for (int i = 0; i < kIconShapeCount; ++i) {
        const auto shape = static_cast<IconShape>(i);
        small.push_back(RunLengthCentred(Icon(shape, 24, kAllRamps[i % kAllRamps.size()])));
        small.push_back(RunLengthCentred(Icon(shape, 16, kAllRamps[(i + 7) % kAllRamps.size()])));
        small.push_back(RunLength(Icon(shape, 20, Color1), 2, 2));
        plain.push_back(PlainCentred(Icon(shape, 24, kAllRamps[(i + 3) % kAllRamps.size()])));
    }
    for (double radius : { 4.0, 6.0, 8.0, 10.0, 12.0, 14.0 })
        for (size_t r = 0; r < 6; ++r)
            small.push_back(RunLengthCentred(Ball(radius, kAllRamps[r * 3])));
    for (int f = 0; f < 16; ++f) {
        small.push_back(RunLengthCentred(SolidFrame(cube, kCubeReach, 36, f, 16)));
        small.push_back(RunLengthCentred(
            SolidFrame(octahedron, kOctahedronReach, 32, f, 16), gamedata::kFlagsRunLengthAlt));
    }
    for (size_t i = 0; i < 6; ++i)
        small.push_back(RunLength(DiamondTile(32, kAllRamps[i * 3]), -16, 0));

    for (double radius : { 24.0, 32.0, 44.0 })
        for (size_t r = 0; r < 4; ++r)
            medium.push_back(RunLengthCentred(Ball(radius, kAllRamps[r * 4])));
    for (int f = 0; f < 16; ++f) {
        medium.push_back(RunLengthCentred(SolidFrame(cube, kCubeReach, 96, f, 16)));
        medium.push_back(RunLength(FerrisWheel(kPi * f / 16), -80, -176));
        medium.push_back(RunLength(BouncingBall(f, 16), -42, -174));
    }
    for (size_t i = 0; i < 6; ++i) {
        medium.push_back(RunLength(DiamondTile(64, kAllRamps[i * 3 + 1]), -32, 0));
        plain.push_back(Plain(DiamondTile(64, kAllRamps[i * 3 + 2]), -32, 0));
    }
    for (uint8_t ramp : kAllRamps) {
        plain.push_back(PlainCentred(RampStrip(ramp)));
        plain.push_back(PlainCentred(Ball(10, ramp), gamedata::kFlagsPlainAlt));
    }

    large.push_back(RunLengthCentred(RingedPlanet(232, 150, 54)));
    large.push_back(RunLengthCentred(Airship()));
    large.push_back(PlainCentred(Sunset()));
    large.push_back(Plain(Lighthouse(), -50, -296, gamedata::kFlagsPlainAlt));
    large.push_back(PlainCentred(PaletteChart()));
    large.push_back(RunLengthCentred(Ball(120, Color2)));

    palettes.push_back(Palette(236, 10));
    palettes.push_back(Palette(12, 202));
    palettes.push_back(Palette(12, 243));

    auto meanSize = [](const std::vector<Sprite>& kind) {
        double total = 0;
        for (const Sprite& s : kind)
            total += static_cast<double>(s.Data.size());
        return total / static_cast<double>(kind.size());
    };

    // How many entries of each kind. Empty records, palettes, plain and large entries come in
    // fixed numbers; the run-length rest is split between small and medium so the graphics
    // come to about the size aimed at.
    enum Kind { Empty, Palettes, Plain, Large, Small, Medium, KindCount };
    std::array<int64_t, KindCount> count {};
    count[Empty] = 400;
    count[Palettes] = 9;
    count[Plain] = 5200;
    count[Large] = 70;
    const int64_t runLength = static_cast<int64_t>(kFullSetEntryCount) - count[Empty]
        - count[Palettes] - count[Plain] - count[Large];
    const double fixedBytes = count[Palettes] * meanSize(palettes) + count[Plain] * meanSize(plain)
        + count[Large] * meanSize(large);
    const double smallMean = meanSize(small), mediumMean = meanSize(medium);
    const double mediumShare
        = (static_cast<double>(kFullSetGraphicsBytes) - fixedBytes - runLength * smallMean)
        / (runLength * (mediumMean - smallMean));
    count[Medium] = std::clamp<int64_t>(std::llround(mediumShare * runLength), 0, runLength);
    count[Small] = runLength - count[Medium];

    const std::array<const std::vector<Sprite>*, KindCount> pools
        = { nullptr, &palettes, &plain, &large, &small, &medium };
    std::array<int64_t, KindCount> added {};
    std::array<size_t, KindCount> next {};

    // Entries come in runs of up to eight of one kind, each kind in turn as it falls behind
    // its share, much as a game's sprites come in groups of frames.
    spritewriter::SpriteFileWriter set;
    for (size_t entries = 0; entries < kFullSetEntryCount;) {
        int kind = 0;
        double behind = -1;
        for (int k = 0; k < KindCount; ++k) {
            const double due = static_cast<double>(count[k]) * (entries + 8) / kFullSetEntryCount;
            if (added[k] < count[k] && due - static_cast<double>(added[k]) > behind) {
                behind = due - static_cast<double>(added[k]);
                kind = k;
            }
        }
        const int64_t run = std::min<int64_t>(8, count[kind] - added[kind]);
        for (int64_t i = 0; i < run; ++i) {
            if (kind == Empty) {
                AddNothing(set);
            } else {
                const std::vector<Sprite>& pool = *pools[kind];
                Add(set, pool[next[kind]++ % pool.size()]);
            }
        }
        added[kind] += run;
        entries += static_cast<size_t>(run);
    }
    return set;
}

// ---------------------------------------------------------------------------------------
// The prefix.

namespace {

constexpr const char* kMarkerName = ".spriteglass-demo";

// Doubles backslashes and escapes quotes, as the Wine registry file stores strings.
std::string RegistryEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

bool ReplaceFile(
    const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::filesystem::path temporary = path;
    temporary += ".new";
    if (!spritewriter::WriteFile(temporary.string(), bytes, error))
        return false;
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool ReplaceSymlink(
    const std::filesystem::path& link, const std::filesystem::path& target, std::string& error)
{
    std::filesystem::path temporary = link;
    temporary += ".new";
    std::error_code ec;
    std::filesystem::create_directories(link.parent_path(), ec);
    std::filesystem::remove(temporary, ec);
    std::filesystem::create_symlink(target, temporary, ec);
    if (!ec)
        std::filesystem::rename(temporary, link, ec);
    if (ec) {
        error = "cannot make the link " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

} // namespace

std::string SystemRegistryText()
{
    // The key's time stamp is a fixed moment, so the file is the same on every run: Unix
    // time 1700000000 on the key line, the same moment in 100 ns units since 1601 on #time.
    std::string key(gamedata::kGameRegistryKey.substr(1));
    std::string text = "WINE REGISTRY Version 2\n"
                       ";; All keys relative to \\\\Machine\n"
                       "\n"
                       "#arch=win32\n"
                       "\n";
    text += "[" + RegistryEscaped(key) + "] 1700000000\n";
    text += "#time=1da1747c66d0000\n";
    text += "\"" + std::string(gamedata::kGraphicsFolderValue) + "\"=\""
        + RegistryEscaped(kGameFolder) + "\"\n";
    text += "\"" + std::string(gamedata::kIndexFolderValue) + "\"=\""
        + RegistryEscaped(std::string(kGameFolder) + "\\") + "\"\n";
    return text;
}

bool WriteWinePrefix(const std::filesystem::path& folder, const spritewriter::SpriteFileWriter& set,
    std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec)) {
            error = folder.string() + " exists and is not a folder";
            return false;
        }
        if (!fs::is_empty(folder, ec) && !fs::exists(folder / kMarkerName, ec)) {
            error = folder.string()
                + " is not empty and holds no demo installation; it is left alone";
            return false;
        }
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }

    const fs::path data = folder / "drive_c" / "Games" / "RollerCoaster Tycoon" / "Data";
    return ReplaceFile(folder / kMarkerName,
               Bytes("A demo installation written by make-demo-install.\n"), error)
        && ReplaceFile(data / "csg1i.dat", set.Index(), error)
        && ReplaceFile(data / "csg1.dat", set.Graphics(), error)
        && ReplaceSymlink(folder / "dosdevices" / "c:", "../drive_c", error)
        && ReplaceFile(folder / "system.reg", Bytes(SystemRegistryText()), error);
}

} // namespace demoset
