/*
 * Draws the game's icons in code: each is a function that lays simple shapes on an IconRaster, in
 * a 100 x 100 square whose y grows downward. Shapes are painted back to front, so the order of
 * calls decides what hides what. Helpers build recurring parts, and whole icons are reused at a
 * smaller scale or in gold. The only state carried between calls is the raster's placement and
 * colour map; code that changes either puts the default back before it returns. Two tables at the
 * end tie functions to sprite names and aliases to those names.
 */
#include "platform/sdl/IconArt.h"

#include "platform/sdl/IconRaster.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace rh {

namespace {

using P = IconPoint;

// The sheet's palette: a few earthy tones and one strong colour per family of things.
constexpr Rgba kWood = Rgba::Hex(0xB07A45), kWoodLight = Rgba::Hex(0xC99A62), kWoodDark = Rgba::Hex(0x7A5230);
constexpr Rgba kSteel = Rgba::Hex(0xB4BEC8), kSteelDark = Rgba::Hex(0x66727E), kDark = Rgba::Hex(0x33383F);
constexpr Rgba kRed = Rgba::Hex(0xD9473B), kRedDark = Rgba::Hex(0x9E2F27), kGreen = Rgba::Hex(0x5DA93E);
constexpr Rgba kGreenDark = Rgba::Hex(0x3F7A2A), kBlue = Rgba::Hex(0x3D8FD9), kBlueDark = Rgba::Hex(0x2C5F91);
constexpr Rgba kYellow = Rgba::Hex(0xF2C12E), kOrange = Rgba::Hex(0xE8892B), kAmber = Rgba::Hex(0xE8A12E);
constexpr Rgba kWhite = Rgba::Hex(0xF4F4F0), kSkin = Rgba::Hex(0xE8B98F), kGlass = Rgba::Hex(0xBFE3F2);
// Pure white, unlike kWhite, because a glyph is tinted by the colour it is drawn with: kWhite's
// red of 244 would let through only 244/255, about 96%, of the tint.
constexpr Rgba kGlyph = Rgba::Hex(0xFFFFFF);

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The point r away from c at an angle counted clockwise from straight up. The cosine is subtracted
// from y because y grows downward: about {50, 50} with r 30, 0 degrees gives {50, 20} and 90 gives
// {80, 50}. The angles the icons pass to Arc fit the same convention.
P Around(P c, float r, float degrees) {
    return {c.x + r * std::sin(degrees * kDegrees), c.y - r * std::cos(degrees * kDegrees)};
}

// A star of `points` tips about c.
std::vector<P> StarPoints(P c, float outer, float inner, int points, float turn = 0) {
    // Tips and notches alternate: even steps lie on the outer radius, odd ones on the inner, 180 /
    // points degrees apart. Five points give ten vertices, one every 36 degrees, starting with a
    // tip straight up when turn is 0. With points at 0 the loop does not run and the outline is
    // empty.
    std::vector<P> p;
    for (int i = 0; i < points * 2; ++i)
        p.push_back(Around(c, i % 2 ? inner : outer,
                           turn + static_cast<float>(i) * 180.0f / static_cast<float>(points)));
    return p;
}

void Sparkle(IconRaster& r, P c, float size, Rgba colour) {
    r.Polygon(StarPoints(c, size, size * 0.28f, 4), colour);
}

// Another icon drawn small inside this one: `scale` of its size with its top-left corner at `at`.
void Inset(IconRaster& r, void (*draw)(IconRaster&), P at, float scale) {
    // Until the reset below, a point of the inner icon lands at `at` plus scale times the point:
    // with {24, 0} and 0.52 the square fills x 24 to 76 and y 0 to 52. The reset goes to the full
    // square and not to an earlier placement, so an icon that itself calls Inset must not be
    // passed here: its remaining shapes would come out full size.
    r.SetPlacement(at, scale);
    draw(r);
    r.SetPlacement({0, 0}, 1.0f);
}

// A green disc with a white plus: something is added.
void PlusBadge(IconRaster& r, P c) {
    // The larger dark disc goes first and shows as a rim 3 wide around the green one, which sets
    // the badge off from the picture under it. Callers draw the badge last.
    r.Circle(c, 17, kGreenDark);
    r.Circle(c, 14, kGreen);
    r.Line({c.x - 8, c.y}, {c.x + 8, c.y}, 5, kWhite);
    r.Line({c.x, c.y - 8}, {c.x, c.y + 8}, 5, kWhite);
}

void Wheel(IconRaster& r, P c, float radius) {
    r.Circle(c, radius, kDark);
    r.Circle(c, radius * 0.42f, kSteel);
}

void Chassis(IconRaster& r) {
    r.Box({6, 66}, {94, 74}, 2, kDark);
    Wheel(r, {24, 80}, 9);
    Wheel(r, {76, 80}, 9);
}

void Drop(IconRaster& r, P c, float size, Rgba colour) {
    // A circle with a point on top, `size` its height.
    const float rad = size * 0.36f;
    // Places the circle so that its lowest point is size / 2 below c, as the tip is size / 2 above
    // it. For size 80 at {50, 52} the radius is 28.8 and the centre's y is 63.2, so the drop runs
    // from y 12 to 92.
    const P centre{c.x, c.y + size * 0.5f - rad};
    r.Polygon({{c.x, c.y - size * 0.5f},
               {c.x + rad * 0.94f, centre.y - rad * 0.34f},
               {c.x - rad * 0.94f, centre.y - rad * 0.34f}},
              colour);
    r.Circle(centre, rad, colour);
}

// A wooden crate, the common body of every storage.
void Crate(IconRaster& r) {
    r.Box({12, 44}, {88, 92}, 6, kWood);
    r.Line({16, 60}, {84, 60}, 3, kWoodDark);
    r.Line({16, 76}, {84, 76}, 3, kWoodDark);
    r.Line({20, 50}, {80, 86}, 4, kWoodDark);
}

// --- resources ---------------------------------------------------------------------------------------

void None(IconRaster& r) {
    r.Ring({50, 50}, 32, 7, kSteelDark);
}

void Unknown(IconRaster& r) {
    r.Circle({50, 50}, 42, kBlueDark);
    // The hook ends at 160 degrees, which is about {54.8, 51.2}, and the stem starts at {55, 51}
    // so that the two strokes join.
    r.Arc({50, 38}, 14, 9, -80, 160, kWhite);
    r.Line({55, 51}, {50, 60}, 9, kWhite);
    r.Circle({50, 75}, 6, kWhite);
}

void Human(IconRaster& r) {
    r.Box({24, 54}, {76, 94}, 24, kBlue);
    r.Circle({50, 32}, 18, kSkin);
    r.Arc({50, 30}, 17, 8, -80, 80, kWoodDark);
}

void BackPack(IconRaster& r) {
    r.Arc({50, 28}, 13, 7, -90, 90, kGreenDark);
    r.Box({22, 26}, {78, 92}, 16, Rgba::Hex(0x6B8E3A));
    r.Box({22, 26}, {78, 54}, 14, Rgba::Hex(0x55722C));
    r.Box({34, 64}, {66, 84}, 6, Rgba::Hex(0x55722C));
    r.Box({45, 46}, {55, 58}, 2, kYellow);
}

void BuildingMaterial(IconRaster& r) {
    r.Box({10, 66}, {90, 86}, 4, kWood);
    r.Box({18, 44}, {82, 64}, 4, kWoodLight);
    r.Box({26, 22}, {74, 42}, 4, kWood);
    r.Line({16, 76}, {60, 76}, 2, kWoodDark);
    r.Line({40, 54}, {76, 54}, 2, kWoodDark);
    r.Line({32, 32}, {58, 32}, 2, kWoodDark);
}

void Parts(IconRaster& r) {
    // Each bar passes through the centre and shows at both ends, so four bars 45 degrees apart
    // make eight teeth; the discs drawn next hide the crossing.
    for (int i = 0; i < 4; ++i)
        r.TurnedBox({50, 50}, {8, 40}, static_cast<float>(i) * 45.0f, 2, kSteelDark);
    r.Circle({50, 50}, 30, kSteel);
    r.Circle({50, 50}, 12, kSteelDark);
}

void Food(IconRaster& r) {
    r.Line({50, 36}, {54, 18}, 5, kWoodDark);
    r.Polygon({{55, 26}, {72, 14}, {80, 22}, {64, 32}}, kGreen);
    r.Circle({37, 58}, 24, kRed);
    r.Circle({63, 58}, 24, kRed);
    r.Circle({50, 68}, 24, kRed);
    r.Circle({36, 50}, 6, Rgba::Hex(0xF08A7E));
}

void Fuel(IconRaster& r) {
    r.Box({24, 12}, {76, 90}, 8, Rgba::Hex(0x2F6E4F));
    r.Box({20, 28}, {80, 34}, 3, Rgba::Hex(0x24553D));
    r.Box({20, 68}, {80, 74}, 3, Rgba::Hex(0x24553D));
    Drop(r, {50, 51}, 26, kAmber);
}

// The centre is 4 below the middle because a five-pointed star reaches less far down than up: with
// radius 42 its top is at y 12 and its lower tips at 54 + 42 * cos 36, about 88, which leaves
// equal margins.
void Star(IconRaster& r, Rgba colour) {
    r.Polygon(StarPoints({50, 54}, 42, 18, 5), colour);
}

void GoldStar(IconRaster& r) {
    Star(r, kYellow);
}

void BuildingMaterialStorage(IconRaster& r) {
    Crate(r);
    // At this scale the lowest plank's bottom edge, 86, lands at 86 * 0.52, about y 44.7, so the
    // pile rests on the crate's top edge at 44.
    Inset(r, BuildingMaterial, {24, 0}, 0.52f);
}

void PartsStorage(IconRaster& r) {
    Crate(r);
    Inset(r, Parts, {24, 0}, 0.52f);
}

void FoodStorage(IconRaster& r) {
    Crate(r);
    Inset(r, Food, {24, 0}, 0.52f);
}

void FuelStorage(IconRaster& r) {
    Crate(r);
    Inset(r, Fuel, {24, 0}, 0.52f);
}

void UniqueResourceStorage(IconRaster& r) {
    Crate(r);
    Inset(r, GoldStar, {24, -2}, 0.52f);
}

void Crowbar(IconRaster& r) {
    r.Line({30, 84}, {64, 28}, 9, kRed);
    r.Arc({73, 28}, 9, 9, -100, 70, kRed);
    r.Line({30, 84}, {20, 80}, 8, kRed);
}

void Shovel(IconRaster& r) {
    r.Line({30, 16}, {50, 58}, 7, kWood);
    r.Line({22, 18}, {38, 12}, 7, kWoodDark);
    r.Polygon({{38, 54}, {62, 46}, {76, 76}, {64, 92}, {46, 86}}, kSteel);
}

void Axe(IconRaster& r) {
    r.Line({34, 88}, {62, 14}, 8, kWood);
    r.Polygon({{50, 20}, {80, 10}, {88, 42}, {58, 38}}, kSteel);
    r.Line({80, 11}, {88, 41}, 3, kWhite);
}

void Pickaxe(IconRaster& r) {
    r.Line({30, 90}, {56, 26}, 8, kWood);
    r.Arc({56, 58}, 36, 9, -62, 62, kSteel);
}

void Sledgehammer(IconRaster& r) {
    r.Line({40, 92}, {54, 32}, 7, kWood);
    // The handle leans about 13 degrees clockwise from upright (14 across, 60 up), so a head
    // turned by 14 sits square to it. The second box repeats the centre and the turn to lay a
    // lighter band along the head; change both together.
    r.TurnedBox({56, 26}, {28, 13}, 14, 3, kSteelDark);
    r.TurnedBox({56, 26}, {28, 4}, 14, 2, kSteel);
}

void Jackhammer(IconRaster& r) {
    r.Line({20, 26}, {80, 26}, 8, kDark);
    r.Box({44, 12}, {56, 26}, 3, kDark);
    r.Box({38, 24}, {62, 68}, 6, kOrange);
    r.Polygon({{45, 68}, {55, 68}, {52, 92}, {48, 92}}, kSteel);
}

void BuildingInstruments(IconRaster& r) {
    r.Line({26, 80}, {66, 36}, 9, kSteel);
    r.Arc({72, 28}, 11, 8, 95, 355, kSteel);
    r.Line({30, 34}, {72, 82}, 8, kWood);
    r.TurnedBox({30, 30}, {18, 9}, -48, 3, kSteelDark);
}

void Picklock(IconRaster& r) {
    r.Ring({28, 72}, 12, 7, kSteelDark);
    r.Line({36, 64}, {72, 28}, 6, kSteel);
    r.Polyline({{72, 28}, {82, 30}, {80, 40}}, 6, kSteel);
    r.Line({40, 80}, {80, 52}, 4, kSteelDark);
    r.Line({80, 52}, {86, 58}, 4, kSteelDark);
}

void Canister(IconRaster& r) {
    r.Line({64, 28}, {78, 12}, 8, kDark);
    r.Box({22, 14}, {56, 32}, 6, kRedDark);
    r.Box({30, 19}, {48, 27}, 3, Rgba::Hex(0x5C1E19));
    r.Box({20, 28}, {80, 90}, 10, kRed);
    r.Line({32, 44}, {68, 78}, 4, kRedDark);
    r.Line({68, 44}, {32, 78}, 4, kRedDark);
}

void Bedroom(IconRaster& r) {
    r.Box({10, 30}, {24, 86}, 4, kWoodDark);
    r.Box({10, 62}, {90, 76}, 4, kWood);
    r.Box({82, 70}, {90, 88}, 2, kWoodDark);
    r.Box({22, 50}, {88, 66}, 6, Rgba::Hex(0xDCE3EA));
    r.Box({46, 46}, {88, 66}, 6, kBlue);
    r.Box({24, 42}, {42, 56}, 6, kWhite);
}

void Workbench(IconRaster& r) {
    r.Box({16, 52}, {24, 90}, 2, kWoodDark);
    r.Box({76, 52}, {84, 90}, 2, kWoodDark);
    r.Line({20, 78}, {80, 78}, 5, kWoodDark);
    r.Box({8, 42}, {92, 54}, 3, kWood);
    r.Box({60, 28}, {74, 42}, 2, kSteel);
    r.Box({56, 24}, {78, 30}, 2, kSteelDark);
    r.Line({18, 38}, {42, 30}, 4, kWoodDark);
    r.TurnedBox({42, 30}, {4, 8}, -18, 1, kSteelDark);
}

void Farm(IconRaster& r) {
    r.Box({8, 66}, {92, 90}, 10, kWoodDark);
    r.Line({16, 78}, {84, 78}, 3, Rgba::Hex(0x5A3C22));
    r.Line({50, 68}, {50, 36}, 5, kGreenDark);
    r.Polygon({{50, 48}, {30, 34}, {22, 42}, {40, 54}}, kGreen);
    r.Polygon({{50, 40}, {70, 24}, {80, 32}, {60, 46}}, kGreen);
    r.Line({24, 68}, {24, 58}, 4, kGreenDark);
    r.Line({76, 68}, {76, 58}, 4, kGreenDark);
}

void WaterStation(IconRaster& r) {
    Drop(r, {50, 52}, 80, kBlue);
    r.Arc({50, 62}, 18, 5, 200, 250, Rgba::Hex(0xCFE6FA));
}

void Garage(IconRaster& r) {
    r.Box({16, 40}, {84, 90}, 2, Rgba::Hex(0xC9CFD4));
    r.Polygon({{6, 46}, {50, 12}, {94, 46}}, kSteelDark);
    r.Box({28, 54}, {72, 90}, 2, Rgba::Hex(0x6E7B86));
    for (float y : {63.0f, 72.0f, 81.0f})
        r.Line({30, y}, {70, y}, 2, kDark);
}

void Kpp(IconRaster& r) {
    r.Box({8, 84}, {34, 92}, 3, kDark);
    r.Box({14, 36}, {28, 88}, 3, kDark);
    r.Box({22, 40}, {94, 54}, 6, kWhite);
    for (float x : {36.0f, 60.0f, 84.0f})
        r.Box({x, 40}, {x + 11, 54}, 1, kRed);
    r.Circle({21, 47}, 6, kSteel);
}

void TrainHeadTruck(IconRaster& r) {
    r.Polygon({{10, 62}, {2, 84}, {16, 84}}, kDark);
    r.Box({20, 22}, {30, 42}, 2, kDark);
    r.Box({10, 38}, {66, 74}, 5, kRed);
    r.Box({56, 20}, {92, 74}, 5, kRedDark);
    r.Box({64, 28}, {84, 46}, 3, kGlass);
    Wheel(r, {26, 80}, 10);
    Wheel(r, {50, 80}, 10);
    Wheel(r, {76, 80}, 10);
}

void Generator(IconRaster& r) {
    r.Box({18, 82}, {30, 90}, 2, kDark);
    r.Box({70, 82}, {82, 90}, 2, kDark);
    r.Box({12, 22}, {88, 84}, 8, kYellow);
    r.Box({22, 32}, {78, 74}, 5, Rgba::Hex(0x3A3F47));
    // The bolt's outline is concave, like the stars and the arrow, so the art relies on Polygon
    // filling such shapes.
    r.Polygon({{56, 34}, {36, 58}, {50, 58}, {44, 74}, {66, 48}, {52, 48}, {60, 34}}, kYellow);
}

void MedicalCenter(IconRaster& r) {
    r.Box({12, 12}, {88, 88}, 14, kWhite);
    r.Box({41, 22}, {59, 78}, 3, kRed);
    r.Box({22, 41}, {78, 59}, 3, kRed);
}

void TrainTrailerFuel(IconRaster& r) {
    Chassis(r);
    r.Box({44, 24}, {56, 36}, 2, kDark);
    r.Box({10, 32}, {90, 68}, 18, Rgba::Hex(0x4A515A));
    r.Box({10, 47}, {90, 54}, 1, kAmber);
}

void TrainTrailerHouse(IconRaster& r) {
    Chassis(r);
    r.Box({8, 30}, {92, 70}, 5, Rgba::Hex(0x4F7CAC));
    r.Box({4, 22}, {96, 32}, 5, Rgba::Hex(0x34536F));
    for (float x : {16.0f, 42.0f, 68.0f})
        r.Box({x, 40}, {x + 16, 56}, 2, Rgba::Hex(0xF7E7A1));
}

void TrainTrailerStorage(IconRaster& r) {
    Chassis(r);
    r.Box({6, 60}, {94, 70}, 2, kWoodDark);
    r.Box({12, 30}, {46, 60}, 3, kWood);
    r.Box({50, 38}, {86, 60}, 3, kWoodLight);
    r.Line({14, 45}, {44, 45}, 3, kWoodDark);
    r.Line({52, 49}, {84, 49}, 3, kWoodDark);
}

void Dynamite(IconRaster& r) {
    r.Polyline({{50, 36}, {54, 22}, {66, 16}}, 3, kDark);
    // The middle stick stands 6 taller. Comparing floats with == is exact here because x is a copy
    // of the same literal, 42.0f; a computed position would need another test.
    for (float x : {22.0f, 42.0f, 62.0f})
        r.Box({x, x == 42.0f ? 34.0f : 40.0f}, {x + 16, 90}, 5, kRed);
    r.Box({18, 60}, {82, 70}, 2, kDark);
    r.Polygon(StarPoints({70, 14}, 12, 5, 6), kOrange);
    r.Circle({70, 14}, 4, kYellow);
}

void TrainAccumulator(IconRaster& r) {
    r.Box({22, 18}, {36, 32}, 2, kRed);
    r.Box({64, 18}, {78, 32}, 2, kSteel);
    r.Box({12, 28}, {88, 86}, 8, Rgba::Hex(0x3A3F47));
    r.Box({12, 66}, {88, 74}, 1, kGreen);
    r.Line({21, 48}, {37, 48}, 5, kRed);
    r.Line({29, 40}, {29, 56}, 5, kRed);
    r.Line({63, 48}, {79, 48}, 5, kWhite);
}

void TrainWheel(IconRaster& r) {
    r.Ring({50, 50}, 38, 6, kSteelDark);
    r.Ring({50, 50}, 31, 9, kDark);
    // Each line runs across the whole wheel, from angle a to the point opposite, so three lines
    // give six spokes. The hub is drawn later to cover their crossing.
    for (float a : {0.0f, 60.0f, 120.0f})
        r.Line(Around({50, 50}, 30, a), Around({50, 50}, 30, a + 180), 6, kSteel);
    r.Circle({50, 50}, 10, kSteel);
    r.Circle({50, 50}, 4, kDark);
}

void TrainFuelTank(IconRaster& r) {
    r.Box({64, 18}, {78, 32}, 3, kDark);
    r.Box({8, 28}, {92, 78}, 24, Rgba::Hex(0x8E99A3));
    r.Box({30, 28}, {36, 78}, 1, kSteelDark);
    r.Box({64, 28}, {70, 78}, 1, kSteelDark);
    Drop(r, {50, 53}, 28, kAmber);
}

void TrainFillFuel(IconRaster& r) {
    Drop(r, {44, 46}, 72, kAmber);
    PlusBadge(r, {74, 76});
}

void TrainFillFood(IconRaster& r) {
    Inset(r, Food, {-2, -4}, 0.84f);
    PlusBadge(r, {74, 76});
}

// Golden variants: the plain icon in shades of gold, with a glint.
Rgba ToGold(Rgba c) {
    // Brightness from 0 to 1, weighted because green looks brightest and blue darkest. Only this
    // value and the alpha survive, so two colours of equal brightness turn into the same gold.
    const float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) / 255.0f;
    auto mix = [](float a, float b, float t) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    // Dark brown, gold, pale gold.
    if (l < 0.5f) {
        const float t = l * 2.0f;
        return {mix(0x6E, 0xF2, t), mix(0x4A, 0xB6, t), mix(0x0E, 0x32, t), c.a};
    }
    // Both halves of the ramp give 0xF2B632 at l = 0.5, so there is no jump between them. kGreen,
    // (93, 169, 62), has l of about 0.527 and t of about 0.054, which gives (243, 185, 56).
    const float t = (l - 0.5f) * 2.0f;
    return {mix(0xF2, 0xFF, t), mix(0xB6, 0xEE, t), mix(0x32, 0xA8, t), c.a};
}

void Golden(IconRaster& r, void (*plain)(IconRaster&)) {
    // Colours drawn between the two SetColourMap calls go through ToGold. The map must be cleared
    // afterwards, or later shapes would turn gold too; Glints is called after Golden for that
    // reason and keeps its pale colours. `plain` must not touch the colour map itself: clearing it
    // would leave its remaining shapes in their plain colours.
    r.SetColourMap(ToGold);
    plain(r);
    r.SetColourMap(nullptr);
}

void Glints(IconRaster& r) {
    Sparkle(r, {82, 16}, 14, kWhite);
    Sparkle(r, {16, 30}, 9, Rgba::Hex(0xFFF4C0));
}

void GoldenBuildingMaterial(IconRaster& r) {
    Golden(r, BuildingMaterial);
    Glints(r);
}

void GoldenParts(IconRaster& r) {
    Golden(r, Parts);
    Glints(r);
}

void GoldenFood(IconRaster& r) {
    Golden(r, Food);
    Glints(r);
}

void MovementSpeed(IconRaster& r) {
    const Rgba colour = Rgba::Hex(0x3DB5D9);
    for (float dx : {0.0f, 26.0f})
        r.Polygon({{30 + dx, 20}, {54 + dx, 50}, {30 + dx, 80}, {16 + dx, 80}, {40 + dx, 50}, {16 + dx, 20}},
                  colour);
    r.Line({72, 36}, {92, 36}, 5, kWhite);
    r.Line({76, 50}, {96, 50}, 5, kWhite);
    r.Line({72, 64}, {92, 64}, 5, kWhite);
}

void Expedition(IconRaster& r) {
    r.Circle({50, 50}, 42, kWoodDark);
    r.Circle({50, 50}, 36, Rgba::Hex(0xEADFC8));
    r.Polygon({{50, 18}, {59, 50}, {41, 50}}, kRed);
    r.Polygon({{50, 82}, {59, 50}, {41, 50}}, kSteelDark);
    r.Circle({50, 50}, 5, kDark);
}

void Bat(IconRaster& r) {
    // A line has one width, so the taper is built from overlapping strokes: 7 at the handle, 11 in
    // the middle and 17 at the far end.
    r.Line({44, 60}, {60, 42}, 11, kWood);
    r.Line({56, 46}, {76, 24}, 17, kWood);
    r.Line({26, 82}, {46, 58}, 7, kWood);
    r.Line({26, 82}, {36, 70}, 8, kDark);
    r.Circle({22, 86}, 6, kWoodDark);
}

void Unacceptable(IconRaster& r) {
    r.Ring({50, 50}, 34, 11, kRed);
    r.Line({27, 73}, {73, 27}, 11, kRed);
}

// --- path blocks -------------------------------------------------------------------------------------

void RemoveablePathBlock(IconRaster& r) {
    r.Polygon({{8, 88}, {22, 58}, {44, 62}, {52, 88}}, Rgba::Hex(0x8A8F96));
    r.Polygon({{40, 88}, {54, 46}, {76, 50}, {92, 88}}, Rgba::Hex(0x9FA6AD));
    r.Polygon({{26, 62}, {38, 34}, {58, 40}, {52, 64}}, Rgba::Hex(0x767C84));
}

void DestroyablePathBlock(IconRaster& r) {
    r.Box({14, 30}, {24, 92}, 2, kWoodDark);
    r.Box({76, 30}, {86, 92}, 2, kWoodDark);
    r.TurnedBox({50, 58}, {42, 8}, 28, 2, kWood);
    r.TurnedBox({50, 58}, {42, 8}, -28, 2, kWoodLight);
    r.Box({8, 36}, {92, 48}, 2, kYellow);
    for (float x : {18.0f, 42.0f, 66.0f})
        r.Polygon({{x, 36}, {x + 10, 36}, {x + 18, 48}, {x + 8, 48}}, kDark);
}

void CreateablePathBlock(IconRaster& r) {
    r.Box({10, 60}, {18, 88}, 2, kWoodDark);
    r.Box({64, 60}, {72, 88}, 2, kWoodDark);
    r.Box({4, 52}, {80, 64}, 3, kWood);
    r.Line({6, 58}, {78, 58}, 2, kWoodDark);
    PlusBadge(r, {76, 28});
}

// --- bonuses -----------------------------------------------------------------------------------------

void BonusSurvivors(IconRaster& r) {
    Inset(r, Human, {30, 4}, 0.62f);
    Inset(r, Human, {4, 26}, 0.7f);
    PlusBadge(r, {78, 78});
}

void BonusSpeed(IconRaster& r) {
    r.Polygon({{10, 20}, {50, 50}, {10, 80}}, kYellow);
    r.Polygon({{48, 20}, {88, 50}, {48, 80}}, kOrange);
}

void BonusGoldenDrop(IconRaster& r) {
    std::vector<P> canopy;
    // Seventeen points from -90 to 90 degrees in steps of 11.25 trace the upper half circle, from
    // {12, 44} over the top to {88, 44}. The polygon closes with the flat lower edge, where the
    // three cords begin.
    for (int i = 0; i <= 16; ++i)
        canopy.push_back(Around({50, 44}, 38, -90.0f + static_cast<float>(i) * 180.0f / 16.0f));
    r.Polygon(canopy, kRed);
    r.Polyline({{12, 44}, {40, 68}}, 2, kDark);
    r.Polyline({{88, 44}, {60, 68}}, 2, kDark);
    r.Polyline({{50, 44}, {50, 66}}, 2, kDark);
    // Only the crate turns golden, so the map is set around its shapes here; drawing the whole
    // icon through Golden would tint the red canopy as well.
    r.SetColourMap(ToGold);
    r.Box({34, 64}, {66, 92}, 4, kWood);
    r.Line({36, 78}, {64, 78}, 3, kWoodDark);
    r.SetColourMap(nullptr);
    Sparkle(r, {80, 74}, 10, kWhite);
}

// --- glyphs (white) ----------------------------------------------------------------------------------

void Close(IconRaster& r) {
    r.Line({24, 24}, {76, 76}, 14, kGlyph);
    r.Line({76, 24}, {24, 76}, 14, kGlyph);
}

void Check(IconRaster& r) {
    r.Polyline({{16, 52}, {40, 76}, {84, 28}}, 14, kGlyph);
}

void Lock(IconRaster& r) {
    r.Arc({50, 38}, 18, 10, -90, 90, kGlyph);
    r.Line({32, 38}, {32, 50}, 10, kGlyph);
    r.Line({68, 38}, {68, 50}, 10, kGlyph);
    r.Box({20, 46}, {80, 90}, 8, kGlyph);
    // The keyhole is grey and not white, so under a tint it comes out at 140/255, about 55%, of
    // that colour and stands out from the body.
    r.Circle({50, 62}, 7, Rgba::Hex(0x8C8C8C));
    r.Line({50, 62}, {50, 78}, 6, Rgba::Hex(0x8C8C8C));
}

// The arrow pointing right, turned by `degrees` clockwise about the centre.
void ArrowTurned(IconRaster& r, float degrees) {
    const P shape[] = {{12, 40}, {52, 40}, {52, 18}, {88, 50}, {52, 82}, {52, 60}, {12, 60}};
    const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    std::vector<P> p;
    for (P q : shape) {
        // Rotation about {50, 50}. As y grows downward, a positive angle turns clockwise on
        // screen: at 90 degrees the tip {88, 50} has x 38 and y 0 and lands on {50, 88}, pointing
        // down.
        const float x = q.x - 50, y = q.y - 50;
        p.push_back({50 + x * c - y * s, 50 + x * s + y * c});
    }
    r.Polygon(p, kGlyph);
}

void ArrowRight(IconRaster& r) {
    ArrowTurned(r, 0);
}
void ArrowDown(IconRaster& r) {
    ArrowTurned(r, 90);
}
void ArrowLeft(IconRaster& r) {
    ArrowTurned(r, 180);
}
void ArrowUp(IconRaster& r) {
    ArrowTurned(r, 270);
}

void Clock(IconRaster& r) {
    r.Ring({50, 50}, 38, 10, kGlyph);
    r.Line({50, 50}, {50, 26}, 8, kGlyph);
    r.Line({50, 50}, {68, 60}, 8, kGlyph);
}

void WhiteStar(IconRaster& r) {
    Star(r, kGlyph);
}

void Plus(IconRaster& r) {
    r.Line({18, 50}, {82, 50}, 16, kGlyph);
    r.Line({50, 18}, {50, 82}, 16, kGlyph);
}

// The same bar as the horizontal one in Plus, so the two glyphs match when shown side by side;
// change them together.
void Minus(IconRaster& r) {
    r.Line({18, 50}, {82, 50}, 16, kGlyph);
}

constexpr IconStyle kPic = IconStyle::Picture;
constexpr IconStyle kGly = IconStyle::Glyph;

// One row per sprite: name, finish and drawing function. A new icon needs its function above and a
// row here. Functions that take more than the raster, such as Star and ArrowTurned, get a wrapper,
// because the draw field holds a plain function pointer with one parameter.
constexpr IconRecipe kRecipes[] = {
    {"none", kPic, None},
    {"unknown", kPic, Unknown},
    {"human", kPic, Human},
    {"backPack", kPic, BackPack},
    {"buildingMaterial", kPic, BuildingMaterial},
    {"parts", kPic, Parts},
    {"food", kPic, Food},
    {"buildingMaterialStorage", kPic, BuildingMaterialStorage},
    {"partsStorage", kPic, PartsStorage},
    {"foodStorage", kPic, FoodStorage},
    {"crowbar", kPic, Crowbar},
    {"shovel", kPic, Shovel},
    {"axe", kPic, Axe},
    {"pickaxe", kPic, Pickaxe},
    {"sledgehammer", kPic, Sledgehammer},
    {"jackhammer", kPic, Jackhammer},
    {"buildingInstruments", kPic, BuildingInstruments},
    {"picklock", kPic, Picklock},
    {"canister", kPic, Canister},
    {"bedroom", kPic, Bedroom},
    {"fuelStorage", kPic, FuelStorage},
    {"workbench", kPic, Workbench},
    {"farm", kPic, Farm},
    {"waterStation", kPic, WaterStation},
    {"garage", kPic, Garage},
    {"kpp", kPic, Kpp},
    {"trainHeadTruck", kPic, TrainHeadTruck},
    {"generator", kPic, Generator},
    {"medicalCenter", kPic, MedicalCenter},
    {"fuel", kPic, Fuel},
    {"trainTrailerFuel", kPic, TrainTrailerFuel},
    {"trainTrailerHouse", kPic, TrainTrailerHouse},
    {"trainTrailerStorage", kPic, TrainTrailerStorage},
    {"dynamite", kPic, Dynamite},
    {"trainAccumulator", kPic, TrainAccumulator},
    {"trainWheel", kPic, TrainWheel},
    {"trainFuelTank", kPic, TrainFuelTank},
    {"uniqueResourceStorage", kPic, UniqueResourceStorage},
    {"trainFillFuel", kPic, TrainFillFuel},
    {"trainFillFood", kPic, TrainFillFood},
    {"goldenBuildingMaterial", kPic, GoldenBuildingMaterial},
    {"goldenParts", kPic, GoldenParts},
    {"goldenFood", kPic, GoldenFood},
    {"movementSpeed", kPic, MovementSpeed},
    {"expedition", kPic, Expedition},
    {"bat", kPic, Bat},
    {"unacceptable", kPic, Unacceptable},
    {"removeablePathBlock", kPic, RemoveablePathBlock},
    {"destroyablePathBlock", kPic, DestroyablePathBlock},
    {"createablePathBlock", kPic, CreateablePathBlock},
    {"bonusSurvivors", kPic, BonusSurvivors},
    {"bonusSpeed", kPic, BonusSpeed},
    {"bonusGoldenDrop", kPic, BonusGoldenDrop},
    {"close", kGly, Close},
    {"check", kGly, Check},
    {"lock", kGly, Lock},
    {"arrowRight", kGly, ArrowRight},
    {"arrowLeft", kGly, ArrowLeft},
    {"arrowUp", kGly, ArrowUp},
    {"arrowDown", kGly, ArrowDown},
    {"clock", kGly, Clock},
    {"star", kGly, WhiteStar},
    {"plus", kGly, Plus},
    {"minus", kGly, Minus},
};

// The second name has to match a kRecipes name letter for letter; nothing here checks it at
// compile time. Several aliases may share one icon, as tick and noToolsNeeded both give check, and
// no alias repeats a recipe's name.
constexpr IconAlias kAliases[] = {
    {"arrow", "arrowRight"},
    {"cross", "close"},
    {"tick", "check"},
    {"timer", "clock"},
    {"padlock", "lock"},
    {"survivor", "human"},
    {"doubleSpeed", "bonusSpeed"},
    {"goldenDrop", "bonusGoldenDrop"},
    {"moreSurvivors", "bonusSurvivors"},
    {"noToolsNeeded", "check"},
    {"info", "star"},
};

} // namespace

// The span points at a constexpr table that lives as long as the program, so callers may keep it;
// the names in it are views of string literals with the same lifetime.
std::span<const IconRecipe> IconRecipes() {
    return kRecipes;
}

std::span<const IconAlias> IconAliases() {
    return kAliases;
}

} // namespace rh
