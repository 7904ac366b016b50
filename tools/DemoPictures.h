#pragma once

#include "DemoDrawing.h"

// The demo installation's pictures, each a picture of palette indices drawn in code.
namespace demoset {

// A planet striped in the Color 1 range with a tilted ring in the Color 2 range, in front of
// a few stars.
Picture RingedPlanet(int width, int height, double radius);

// Frame `frame` of `frames` of the solid turning once round; `reach` is its largest distance
// from its centre in its own units.
Picture SolidFrame(const Solid& solid, double reach, int size, int frame, int frames);

inline constexpr double kCubeReach = 1.7320508075688772; // half its diagonal
inline constexpr double kOctahedronReach = 1.0;

// A Ferris wheel turned by `angle`; gondolas alternate between the two remap ranges.
Picture FerrisWheel(double angle);

// A beach ball bouncing and spinning: frame `frame` of `frames`.
// The ball's hot spot is on the ground below it.
Picture BouncingBall(int frame, int frames);

Picture Ball(double radius, uint8_t ramp);

// Twelve shades in blocks above the same ramp as a smooth dithered gradient.
Picture RampStrip(uint8_t ramp);

// All 256 palette indices in a 16 x 16 grid of cells; index 0's cell stays transparent.
Picture PaletteChart();

// A diamond floor tile, twice as wide as tall, checkered in two shades of a ramp.
Picture DiamondTile(int width, uint8_t ramp);

Picture SquareChecker(int size, uint8_t rampA, uint8_t rampB);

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
inline constexpr int kIconShapeCount = 18;

// An icon: light at the top left, dark at the bottom right, with a dark outline.
Picture Icon(IconShape shape, int size, uint8_t ramp);

// A sunset over the sea, wider than the view.
Picture Sunset();

// An airship larger than the view in both directions: its envelope in the Color 1 range
// with a band in the Color 2 range. Every row's pixels form one stretch that starts within
// the first 256 columns, as the run-length format needs.
Picture Airship();

// A lighthouse taller than the view, its stripes in the Color 1 range.
Picture Lighthouse();

} // namespace demoset
