/*
 * Builds the demo pictures, each public function returning a new one painted from back to front
 * with the DemoDrawing primitives. Moving subjects take a frame or an angle and derive the whole
 * pose from it, so frames can be drawn in any order. Much of the artwork uses Color1 and Color2,
 * so the colour selectors can recolour it. Icons go another way: a shape test fills a mask first,
 * and the mask then decides fill and outline.
 */
#include "DemoPictures.h"

#include <tuple>

namespace demoset {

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
    // Turns the point into the ring's own tilted axes and returns its place across the ring, from
    // about 0.65 at the inner edge to 1 at the outer, or -1 when it is off the ring or in the
    // other half. Negative v is the upper, far half; v of 0 counts as near, so no pixel belongs to
    // both.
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
            // q spans about 0.35 across the ring, so the sine below makes roughly two light and
            // dark cycles.
            const double q = ring(x + 0.5, y + 0.5, farHalf);
            if (q >= 0)
                picture.At(x, y)
                    = Shade(Color2, 0.5 + 0.35 * std::sin(q * 38.0) - (farHalf ? 0.12 : 0.0), x, y);
        });
    };
    // The far half passes behind the planet and the near half in front, so the ball has to be
    // drawn between the two passes.
    paintRing(true);
    DrawBall(picture, cx, cy, radius, radius, [](Vec3 n, double lit) {
        // Bands of cloud along the latitudes, one of them in the other remap range.
        const double latitude = n.Y + 0.08 * n.X;
        // With y pointing down, this band from 0.25 to 0.39 lies below the planet's middle.
        if (std::abs(latitude - 0.32) < 0.07)
            return Surface { Color2, lit * 0.9 };
        return Surface { Color1, lit * (0.84 + 0.16 * std::sin(latitude * 15.0)) };
    });
    paintRing(false);
    return picture;
}

// One full turn is spread over `frames`, which must not be 0; frame `frames` would repeat frame 0.
// `reach` is the distance from the centre to the farthest vertex in the solid's own units. For
// Cube that is about 1.732, so a size of 64 gives 31 / 1.732, or 17.9 pixels a unit, with a pixel
// to spare at the border.
Picture SolidFrame(const Solid& solid, double reach, int size, int frame, int frames)
{
    Picture picture(size, size);
    DrawSolid(picture, solid, 2 * kPi * frame / frames, 0.5, size / 2.0, size / 2.0,
        (size / 2.0 - 1) / reach);
    return picture;
}

// Only the spokes and cabins depend on the angle. Since the cabin colours alternate, the picture
// repeats after a quarter turn, not after an eighth.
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
    // Drawn after the spokes and legs to hide where they meet.
    DrawBall(picture, hub.X, hub.Y, 6, Gray);
    for (int k = 0; k < 8; ++k) {
        const double a = angle + k * kPi / 4;
        const Point p { hub.X + radius * std::cos(a), hub.Y + radius * std::sin(a) };
        const uint8_t ramp = k % 2 ? Color2 : Color1;
        // The offsets from p go straight down whatever the angle, so the cabins hang upright
        // instead of turning with the wheel.
        DrawLine(picture, p, { p.X, p.Y + 6 }, 1, Level(Gray, 3));
        ForEachPixel(picture, p.X - 7, p.Y + 5, p.X + 7, p.Y + 16, [&](int x, int y) {
            const double dx = x + 0.5 - p.X, dy = y + 0.5 - (p.Y + 5);
            // ForEachPixel rounds its box outward, so the sides are tested again here. More than 7
            // pixels down, the half-width shrinks by one per pixel, from 7 to 3 at the bottom.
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

Picture BouncingBall(int frame, int frames)
{
    Picture picture(84, 180);
    const double t = static_cast<double>(frame) / frames;
    const double height = std::sin(kPi * t);
    // Near the floor the ball flattens, down to 0.7 of its height on contact: ry is then 15.4 and
    // rx about 26.3. Dividing by the square root keeps rx * rx * ry constant, so the ball seems to
    // keep its volume.
    const double squash = height < 0.12 ? 1.0 - 0.3 * (0.12 - height) / 0.12 : 1.0;
    const double ry = 22 * squash, rx = 22 / std::sqrt(squash);
    // The shadow's half-width shrinks from 24 with the ball on the floor to 10.8 at the top of its
    // flight.
    const double shadow = 24 * (1.0 - 0.55 * height);
    ForEachPixel(picture, 42 - shadow, 170, 42 + shadow, 178, [&](int x, int y) {
        const double dx = (x + 0.5 - 42) / shadow, dy = (y + 0.5 - 174) / 4.0;
        if (dx * dx + dy * dy <= 1)
            picture.At(x, y) = Level(Gray, (x + y) % 2);
    });
    // Six panels that alternate between the remap ranges, with a cap on top; it turns as
    // it flies.
    const double spin = t * kPi;
    // Subtracting ry keeps the underside at 173 on contact, however flat the ball is. At the top
    // of the flight the centre is at 27.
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

Picture RampStrip(uint8_t ramp)
{
    Picture picture(96, 32);
    ForEachPixel(picture, 0, 0, 96, 32, [&](int x, int y) {
        // The upper half shows the twelve shades as flat steps of 8 pixels; the lower half runs
        // from 0 to 1 through the dither for comparison.
        picture.At(x, y) = y < 16 ? Level(ramp, x / 8) : Shade(ramp, x / 95.0, x, y);
    });
    return picture;
}

Picture PaletteChart()
{
    Picture picture(160, 160);
    ForEachPixel(picture, 0, 0, 160, 160, [&](int x, int y) {
        // Each 10-pixel cell leaves its last row and column unpainted as a gap. Pixel (35, 22) is
        // in column 3 of row 2 and shows index 2 * 16 + 3 = 35.
        if (x % 10 != 9 && y % 10 != 9)
            picture.At(x, y) = static_cast<uint8_t>(y / 10 * 16 + x / 10);
    });
    return picture;
}

Picture DiamondTile(int width, uint8_t ramp)
{
    const int height = width / 2;
    Picture picture(width, height);
    ForEachPixel(picture, 0, 0, width, height, [&](int x, int y) {
        const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
        if (std::abs(u) + std::abs(v) > 1)
            return;
        // Inside the diamond u + v and u - v run from -1 to 1, so each term counts four cells
        // along one diagonal, a 4 x 4 checker. Adding 2 keeps the values positive for the
        // remainder below.
        const int cell = static_cast<int>(std::floor((u + v + 2) * 2))
            + static_cast<int>(std::floor((u - v + 2) * 2));
        // The rim is 1.5 pixels high measured vertically, light on the upper sides and dark on the
        // lower, which makes the tile look raised.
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

namespace {

std::vector<Point> StarOutline()
{
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart from the top, alternate between tips and notches. A
        // five-pointed star reaches higher than it reaches low, so the shift by 0.08 centres it.
        const double r = i % 2 ? 0.42 : 0.98, a = -kPi / 2 + i * kPi / 5;
        star.push_back({ r * std::cos(a), r * std::sin(a) + 0.08 });
    }
    return star;
}

// Tests a point in icon space, where u and v run from -1 to 1 across the drawable area and v
// points down. Shapes have to stay within that range to leave room for the outline that Icon adds.
bool InsideIcon(IconShape shape, double u, double v)
{
    // The outlines are static because this runs once per pixel; they are built on the first call.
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
        // The heart curve below has y pointing up, hence -v. The factor 1.22 shrinks it to fit,
        // and 0.12 centres it vertically.
        const double x = u * 1.22, y = -v * 1.22 + 0.12;
        const double a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    }
    case IconShape::Gem:
        return InsidePolygon(gem, u, v);
    case IconShape::Coin:
        // The groove between radii 0.5 and 0.62 counts as outside, so Icon darkens its pixels next
        // to the metal like an outline.
        return disc(0, 0, 0.92) && !(disc(0, 0, 0.62) && !disc(0, 0, 0.5));
    case IconShape::ArrowRight:
        return InsidePolygon(arrow, u, v);
    case IconShape::ArrowDown:
        // The point is turned instead of the arrow: (0, 0.95) becomes (0.95, 0), which is the tip.
        return InsidePolygon(arrow, v, -u);
    case IconShape::ArrowLeft:
        return InsidePolygon(arrow, -u, v);
    case IconShape::ArrowUp:
        return InsidePolygon(arrow, -v, u);
    case IconShape::Flag: {
        // The wave shifts the top and bottom edges alike, so the cloth keeps its height.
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
        // The sides are straight down to v = 0.15, then close in evenly to a point at 0.95.
        return std::abs(u) < 0.82 && v > -0.9
            && (v < 0.15 || std::abs(u) < 0.82 * (1 - (v - 0.15) / 0.8));
    }
    return false;
}

} // namespace

Picture Icon(IconShape shape, int size, uint8_t ramp)
{
    Picture picture(size, size);
    // The mask is completed before any painting, because the outline test also looks at pixels to
    // the right and below.
    std::vector<uint8_t> inside(static_cast<size_t>(size) * size);
    // One pixel is kept free all round for the outline.
    const double scale = (size - 2) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            inside[static_cast<size_t>(y) * size + x]
                = InsideIcon(shape, (x + 0.5 - size / 2.0) / scale, (y + 0.5 - size / 2.0) / scale);
    auto in = [&](int x, int y) {
        // Neighbours beyond the picture count as outside, so the lookups at the border never leave
        // the mask.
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
            // In the middle the hilltops lie between about 84 and 108 and cover the foot of the
            // sun. The cubic term lowers them toward the sides, where they sink below the horizon
            // and vanish.
            const double hills = 96 + 7 * std::sin(x / 23.0) + 5 * std::sin(x / 9.0 + 1)
                + 30 * std::pow(std::abs(x - 150.0) / 150.0, 3);
            if (y >= hills)
                picture.At(x, y) = Level(Purple, 1 + (x / 3 + y) % 2);
        } else {
            const double depth = (y - horizon) / 68.0;
            uint8_t color
                = Shade(Blue, 0.3 + 0.35 * depth + 0.1 * std::sin(y * 1.7 + x * 0.07), x, y);
            // The sun's reflection is as wide as the sun at the horizon and narrows to a
            // half-width of about 16 at the bottom; the nested sines break it into wavy streaks.
            const double glitter = 36 * (1 - depth * 0.55);
            if (std::abs(x + 0.5 - sun.X) < glitter
                && std::sin(y * 1.3 + std::sin(x * 0.21) * 2) > 0.3)
                color = Level(Gold, 9 + (x + y) % 3);
            picture.At(x, y) = color;
        }
    });
    return picture;
}

Picture Airship()
{
    Picture picture(380, 300);
    const double cx = 200, cy = 130, rx = 178, ry = 64;
    // Fins at the tail (left), then the envelope over their roots.
    for (double sign : { -1.0, 1.0 }) {
        // `sign` mirrors one fin above and below the axis, and in the shading it turns y - cy into
        // a distance from the axis, so both darken outward.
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
        // The top starts 6 pixels above the envelope's lowest point, because the curved underside
        // is about 3 pixels higher at the gondola's ends and would leave a gap there.
        const double top = cy + ry - 6, dy = y + 0.5 - top, dx = x + 0.5;
        if (dx < 150 || dx > 252 || dy < 0 || dy > 36
            || (dy > 26 && (dx < 150 + (dy - 26) * 2 || dx > 252 - (dy - 26) * 2)))
            return;
        // Windows are 8 pixels wide and repeat every 14. The lower limit on dx is needed because
        // the remainder left of 156 is zero or negative and would pass the test.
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

Picture Lighthouse()
{
    Picture picture(100, 300);
    const double cx = 50;
    // Beams of light either side of the lamp.
    for (double sign : { -1.0, 1.0 }) {
        // The beams start inside the lamp and are drawn first, so the lantern painted later covers
        // the point where they meet.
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
        // The tower is round, so its normal has no vertical part and each row is lit alike across
        // its width. The return above keeps the square root from going negative.
        const Vec3 normal { u, 0, std::sqrt(1 - u * u) };
        const bool stripe = ((y - 60) / 32) % 2 == 0;
        // The gray stripes are brightened by 1.15; a result above 1 is held to the lightest shade
        // by Level.
        picture.At(x, y)
            = Shade(stripe ? Color1 : Gray, Lighting(normal) * (stripe ? 1.0 : 1.15), x, y);
    });
    ForEachPixel(picture, 30, 52, 70, 60, [&](int x, int y) {
        if (y < 54 || x % 4 == 0)
            picture.At(x, y) = Level(Gray, 3);
    });
    ForEachPixel(picture, 38, 30, 62, 52, [&](int x, int y) {
        // The bars fall on columns 38, 46, 54 and 62, so both ends of the lantern are closed by
        // one.
        picture.At(x, y) = x % 8 == 6 || y == 30 ? Level(Gray, 2)
                                                 : Shade(Gold, 1.0 - std::abs(x - cx) / 40, x, y);
    });
    FillPolygon(picture, { { 34, 31 }, { 66, 31 }, { 50, 13 } },
        [&](int x, int y) { return Shade(Color2, 0.85 - (x - 34) / 40.0, x, y); });
    DrawBall(picture, cx, 12, 3, Color2);
    // The rocks come last so that they overlap the tower's foot on both sides.
    for (const auto& [x, y, r] : { std::tuple { 30.0, 280.0, 20.0 }, { 72.0, 284.0, 18.0 },
             { 50.0, 288.0, 16.0 }, { 14.0, 292.0, 10.0 }, { 88.0, 292.0, 10.0 } })
        DrawBall(picture, x, y, r, Gray);
    return picture;
}

} // namespace demoset
