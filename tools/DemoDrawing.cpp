/*
 * Paints shapes and small solids into a picture of palette indices. A surface normal goes through
 * Lighting to a brightness, and Shade turns that and the pixel's position into one of a ramp's
 * twelve shades. Nothing is blended and no depth is kept, so what is painted later covers what was
 * there, and callers work from back to front.
 */
#include "DemoDrawing.h"

namespace demoset {

namespace {

// 4 x 4 ordered dither: with twelve shades a smooth surface needs it to look smooth.
constexpr uint8_t kBayer[4][4]
    = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

// Light from the upper left, in front of the picture.
const Vec3 kLight = Normalize({ -0.5, -0.6, 0.65 });
// The viewer looks straight along z, so one halfway vector serves every surface. It is built from
// kLight, which has to stay defined above it.
const Vec3 kHalfway = Normalize(kLight + Vec3 { 0, 0, 1 });

} // namespace

double DitherThreshold(int x, int y)
{
    // Results run from 1/32 to 31/32, so a brightness of exactly 0 or 1 never dithers into a
    // neighbouring shade.
    return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t Level(uint8_t ramp, int level)
{
    return static_cast<uint8_t>(ramp + std::clamp(level, 0, kShades - 1));
}

uint8_t Shade(uint8_t ramp, double brightness, int x, int y)
{
    // Brightness 0.5 gives 5.5 before the threshold is added, so half of each 4 x 4 block gets
    // shade 5 and half shade 6.
    return Level(
        ramp, static_cast<int>(std::floor(brightness * (kShades - 1) + DitherThreshold(x, y))));
}

double Lighting(Vec3 normal)
{
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double highlight = std::pow(std::max(0.0, Dot(normal, kHalfway)), 28.0);
    return std::clamp(0.12 + 0.78 * diffuse + 0.45 * highlight, 0.0, 1.0);
}

bool InsidePolygon(const std::vector<Point>& polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // The first test keeps a corner at exactly height y from being counted twice, and leaves
        // out level edges, for which the division would be by zero.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    // Clamping t to the segment gives DrawLine its round ends; a segment of no length uses the
    // distance to a.
    const double t
        = length2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0) : 0.0;
    const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
    return std::sqrt(ex * ex + ey * ey);
}

void Put(Picture& picture, int x, int y, uint8_t color)
{
    if (x >= 0 && y >= 0 && x < picture.Width && y < picture.Height)
        picture.At(x, y) = color;
}

void DrawBall(Picture& picture, double cx, double cy, double r, uint8_t ramp)
{
    DrawBall(picture, cx, cy, r, r, [ramp](Vec3, double lit) { return Surface { ramp, lit }; });
}

void DrawPuff(Picture& picture, double cx, double cy, double r)
{
    DrawBall(picture, cx, cy, r, r, [](Vec3, double lit) {
        return Surface { Gray, 0.55 + 0.45 * lit };
    });
}

void DrawLine(Picture& picture, Point a, Point b, double width, uint8_t color)
{
    const double r = width / 2;
    ForEachPixel(picture, std::min(a.X, b.X) - r, std::min(a.Y, b.Y) - r, std::max(a.X, b.X) + r,
        std::max(a.Y, b.Y) + r, [&](int x, int y) {
            if (DistanceToSegment({ x + 0.5, y + 0.5 }, a, b) <= r)
                picture.At(x, y) = color;
        });
}

void DrawEdge(Picture& picture, Point a, Point b, uint8_t color)
{
    // The extra step keeps samples less than a pixel apart and avoids a division by zero when both
    // ends coincide: 3.2 pixels across take 5 steps of 0.64.
    const int steps
        = static_cast<int>(std::ceil(std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Put(picture, static_cast<int>(std::floor(a.X + t * (b.X - a.X))),
            static_cast<int>(std::floor(a.Y + t * (b.Y - a.Y))), color);
    }
}

void DrawStar(Picture& picture, int x, int y, bool large)
{
    Put(picture, x, y, kWhite);
    if (!large)
        return;
    for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
        Put(picture, x + dx, y + dy, kYellow);
}

Solid Cube()
{
    Solid cube;
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so vertex 5 is (1, -1, 1).
    // Neighbouring corners of a face differ in one bit, which keeps its outline from crossing
    // itself.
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
    // In the order of the loops above, z fastest; faces that share an edge get different ramps.
    solid.FaceRamps = { Color1, Color2, Color2, Gold, Color2, Gold, Color1, Color2 };
    return solid;
}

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
        // Faces turned away or edge-on are left out. On a convex solid the rest do not overlap, so
        // they need no sorting.
        if (normal.Z <= 1e-9)
            continue;
        const uint8_t ramp = solid.FaceRamps[f];
        const double brightness = Lighting(normal);
        FillPolygon(picture, outline, [&](int x, int y) { return Shade(ramp, brightness, x, y); });
        for (size_t i = 0; i < outline.size(); ++i)
            DrawEdge(picture, outline[i], outline[(i + 1) % outline.size()], Level(ramp, 1));
    }
}

} // namespace demoset
