/*
 * Paints small icon pictures from geometric inside tests. CoverageOf samples a Shape into
 * per-pixel coverage, Painter lays such coverages over one another in colour, and Rgba turns the
 * result into bytes. The functions in ScreenPictures give a name and a paint function to Painted,
 * which hands the engine a sprite: built from kept pixels if that name was painted before,
 * otherwise one that paints through PaintedOnce. The kept pixels are shared by the whole process
 * behind a mutex, and the name is their only key, so two different pictures must not share one.
 */
#include "data/ScreenPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"
#include "core/StartupTimeline.h"
#include "ui/Sprite.h"

namespace {

using eng::Vec2;
using eng::Vec4;
using Shape = std::function<bool(Vec2)>;  // inside test in picture space: x right, y up, -1..1

constexpr int PictureSize = 64;
constexpr int Samples = 4;  // per axis, for soft edges

// How much of each pixel a shape covers, row by row.
using Coverage = std::vector<float>;

// Tests 16 points, the centres of a 4 by 4 grid within the pixel, and returns the share inside:
// eight hits give 0.5. Rows count downwards while y points up, so y is subtracted from 1 and row 0
// lies at the top.
float PixelCoverage(const Shape& inside, int row, int column) {
    int hits = 0;
    for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx) {
            const float x = (static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / Samples) / PictureSize * 2.0f - 1.0f;
            const float y = 1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / Samples) / PictureSize * 2.0f;
            hits += inside({x, y}) ? 1 : 0;
        }
    return static_cast<float>(hits) / (Samples * Samples);
}

Coverage CoverageOf(const Shape& inside) {
    const eng::StartupTimeline::Span span("pictures");
    Coverage coverage(static_cast<std::size_t>(PictureSize * PictureSize));
    for (int row = 0; row < PictureSize; ++row)
        for (int column = 0; column < PictureSize; ++column)
            coverage[static_cast<std::size_t>(row * PictureSize + column)] = PixelCoverage(inside, row, column);
    return coverage;
}

// A picture painted layer over layer, each layer a shape in one colour.
class Painter {
public:
    Painter() : pixels_(static_cast<std::size_t>(PictureSize * PictureSize), Vec4(0.0f)) {}

    Painter& Fill(const Shape& inside, Vec4 colour) { return Fill(CoverageOf(inside), colour); }

    // Later layers cover earlier ones. Coverage is scaled by the colour's alpha, so a pixel half
    // covered by Ink blends at 0.45. Returns the painter itself for chaining; on a temporary
    // painter the result must be copied within the same expression, as the Paint functions do by
    // returning it by value.
    Painter& Fill(const Coverage& coverage, Vec4 colour) {
        for (int row = 0; row < PictureSize; ++row)
            for (int column = 0; column < PictureSize; ++column)
                Blend(row, column, coverage[static_cast<std::size_t>(row * PictureSize + column)] * colour.a, colour);
        return *this;
    }

    std::vector<std::uint8_t> Rgba() const {
        const eng::StartupTimeline::Span span("pictures");
        std::vector<std::uint8_t> rgba(pixels_.size() * 4);
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const Vec4 p = pixels_[i];
            const float a = p.a;
            // The stored colours are multiplied by their alpha, so it is divided out again here; a
            // fully transparent pixel gives zeros instead of a division by zero.
            const Vec4 straight = a > 0.0f ? Vec4(Vec3Of(p) / a, a) : Vec4(0.0f);
            for (int c = 0; c < 4; ++c)
                rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(std::clamp(straight[c], 0.0f, 1.0f) * 255.0f));
        }
        return rgba;
    }

private:
    static eng::Vec3 Vec3Of(Vec4 v) { return {v.r, v.g, v.b}; }
    // Premultiplied "over".
    void Blend(int row, int column, float alpha, Vec4 colour) {
        if (alpha <= 0.0f) return;
        Vec4& p = pixels_[static_cast<std::size_t>(row * PictureSize + column)];
        const Vec4 source(Vec3Of(colour) * alpha, alpha);
        p = source + p * (1.0f - alpha);
    }

    std::vector<Vec4> pixels_;
};

// --- shapes ---

Shape RoundedBox(Vec2 centre, Vec2 half, float radius) {
    // Compares a signed distance, negative inside, with zero. `half` already includes the
    // rounding, so the radius cuts the corners without enlarging the box; it should not exceed
    // either half size.
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius <= 0.0f;
    };
}
Shape Disc(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) <= radius; };
}
Shape Ring(Vec2 centre, float outer, float inner) {
    return [=](Vec2 p) {
        const float d = glm::length(p - centre);
        return d <= outer && d >= inner;
    };
}
// A ring between two angles (degrees, counter-clockwise from +x).
Shape Arc(Vec2 centre, float outer, float inner, float fromDegrees, float toDegrees) {
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        const float r = glm::length(d);
        if (r > outer || r < inner) return false;
        // atan2 gives -180 to 180, so angles below the start are lifted by full turns. With a
        // range of -90 to 200, a point at -170 becomes 190 and is inside, one at -120 becomes 240
        // and is outside.
        float a = glm::degrees(std::atan2(d.y, d.x));
        while (a < fromDegrees) a += 360.0f;
        return a <= toDegrees;
    };
}
// A thick line segment.
Shape Segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) {
        const Vec2 ab = b - a;
        // Finds the nearest point of the segment; clamping t to its ends makes them round. `a` and
        // `b` must differ, or this divides zero by zero.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + t * ab)) <= halfWidth;
    };
}
Shape Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[i], b = points[j];
            // Even-odd rule: each edge crossed by a ray to the right flips the result. A level
            // edge fails the first test, so b.y - a.y is never zero in the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}
Shape Union(Shape a, Shape b) {
    return [=](Vec2 p) { return a(p) || b(p); };
}
Shape Minus(Shape a, Shape b) {
    return [=](Vec2 p) { return a(p) && !b(p); };
}
Shape Grown(const Shape& shape, float by) {
    // Inside when any of eight neighbours at `by` is inside: a cheap outline source.
    std::array<Vec2, 8> offsets;
    for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(45.0f * static_cast<float>(k));
        offsets[static_cast<std::size_t>(k)] = by * Vec2(std::cos(a), std::sin(a));
    }
    // Costs up to nine calls of the shape per sample.
    return [=](Vec2 p) {
        if (shape(p)) return true;
        for (const Vec2& offset : offsets)
            if (shape(p + offset)) return true;
        return false;
    };
}

const Vec4 Ink{0.04f, 0.03f, 0.03f, 0.9f};  // the dark edge every picture has, to stand on any ground
const Vec4 White{0.97f, 0.96f, 0.92f, 1.0f};
const Vec4 Brass{0.86f, 0.68f, 0.3f, 1.0f};

// A shell standing up: the hull above a brass head.
const Shape Hull = RoundedBox({0.0f, 0.12f}, {0.36f, 0.68f}, 0.2f);
const Shape Head = RoundedBox({0.0f, -0.7f}, {0.42f, 0.16f}, 0.06f);
// Copies Hull and Head, so it must stay defined after them. Grown by 0.09, the outline spans y
// from -0.95 to 0.89 and stays within the picture.
const Shape ShellOutline = Grown(Union(Hull, Head), 0.09f);

// Every shell picture starts from the same three layers: their coverage is worked out once.
struct ShellLayers {
    Coverage outline = CoverageOf(ShellOutline);
    Coverage head = CoverageOf(Head);
    Coverage hull = CoverageOf(Hull);
};

const ShellLayers& Shells() {
    static const ShellLayers layers;
    return layers;
}

Painter ShellBase(Vec4 hull) {
    const ShellLayers& layers = Shells();
    Painter painter;
    painter.Fill(layers.outline, Ink).Fill(layers.head, Brass).Fill(layers.hull, hull);
    return painter;
}

Shape QuestionMark() {
    // The arc is open from 200 to 270 degrees, the lower left, and ends at the bottom, where the
    // stem begins at y = 0.09.
    const Shape hook = Arc({0.0f, 0.34f}, 0.25f, 0.11f, -90.0f, 200.0f);
    const Shape stem = Segment({0.0f, 0.09f}, {0.0f, -0.1f}, 0.07f);
    return Union(Union(hook, stem), Disc({0.0f, -0.3f}, 0.085f));
}

Shape Cross() {
    return Union(RoundedBox({0.0f, 0.12f}, {0.09f, 0.32f}, 0.02f), RoundedBox({0.0f, 0.12f}, {0.26f, 0.09f}, 0.02f));
}

Shape Zigzag() {
    return Polygon({{0.1f, 0.66f}, {-0.2f, 0.1f}, {0.02f, 0.1f}, {-0.1f, -0.42f}, {0.22f, 0.2f}, {0.0f, 0.2f}, {0.16f, 0.66f}});
}

Painter PaintUnknownShell() {
    return ShellBase({0.3f, 0.3f, 0.32f, 1.0f}).Fill(QuestionMark(), White);
}

Painter PaintShell(ShotGunShellKind kind) {
    switch (kind) {
        case ShotGunShellKind::Live:
            return ShellBase({0.8f, 0.12f, 0.1f, 1.0f});
        case ShotGunShellKind::Blank: {
            // Hollow: only a rim of pale grey-blue around an empty middle.
            Painter painter = ShellBase({0.72f, 0.8f, 0.9f, 1.0f});
            // Leaves a rim of 0.16 at the sides and top and 0.2 below. Ink has alpha 0.9, so a
            // little of the hull shows through: red becomes 0.04 * 0.9 + 0.72 * 0.1 = 0.108.
            painter.Fill(RoundedBox({0.0f, 0.14f}, {0.2f, 0.5f}, 0.1f), Ink);
            return painter;
        }
        case ShotGunShellKind::EmpoweredLive:
            // The bands are as wide as the hull and lie where its sides are straight, so they end
            // flush with its edge.
            return ShellBase({0.98f, 0.74f, 0.14f, 1.0f})
                .Fill(RoundedBox({0.0f, 0.34f}, {0.36f, 0.09f}, 0.0f), Ink)
                .Fill(RoundedBox({0.0f, 0.02f}, {0.36f, 0.09f}, 0.0f), Ink);
        case ShotGunShellKind::Healing:
            return ShellBase({0.2f, 0.66f, 0.3f, 1.0f}).Fill(Cross(), White);
        case ShotGunShellKind::Electric:
            return ShellBase({0.56f, 0.3f, 0.86f, 1.0f}).Fill(Zigzag(), White);
    }
    return PaintUnknownShell();
}

// A downward arrow over the next shell.
Painter PaintNextShellTag() {
    const Shape arrow = Polygon({{-0.7f, 0.2f}, {0.7f, 0.2f}, {0.0f, -0.6f}});
    const Shape bar = RoundedBox({0.0f, 0.5f}, {0.24f, 0.28f}, 0.06f);
    const Shape tag = Union(arrow, bar);
    Painter painter;
    painter.Fill(Grown(tag, 0.09f), Ink).Fill(tag, {1.0f, 0.62f, 0.12f, 1.0f});
    return painter;
}

// Cross hairs: the enemy aims at the player.
Painter PaintShootPlayerIntent() {
    const Shape sight = Union(Ring({0.0f, 0.0f}, 0.62f, 0.46f),
                              Union(Union(Segment({-0.9f, 0.0f}, {-0.26f, 0.0f}, 0.08f), Segment({0.26f, 0.0f}, {0.9f, 0.0f}, 0.08f)),
                                    Union(Segment({0.0f, -0.9f}, {0.0f, -0.26f}, 0.08f), Segment({0.0f, 0.26f}, {0.0f, 0.9f}, 0.08f))));
    const Shape mark = Union(sight, Disc({0.0f, 0.0f}, 0.14f));
    Painter painter;
    painter.Fill(Disc({0.0f, 0.0f}, 0.98f), {0.12f, 0.05f, 0.04f, 0.85f}).Fill(mark, {1.0f, 0.3f, 0.18f, 1.0f});
    return painter;
}

// An arrow turning back on itself: the enemy aims at itself.
Painter PaintShootSelfIntent() {
    const Shape loop = Arc({0.0f, 0.0f}, 0.6f, 0.42f, -40.0f, 220.0f);
    const Shape head = Polygon({{0.22f, -0.22f}, {0.86f, -0.26f}, {0.62f, -0.82f}});
    const Shape mark = Union(Union(loop, head), Disc({0.0f, 0.0f}, 0.16f));
    Painter painter;
    painter.Fill(Disc({0.0f, 0.0f}, 0.98f), {0.04f, 0.07f, 0.12f, 0.85f}).Fill(mark, {0.5f, 0.78f, 1.0f, 1.0f});
    return painter;
}

// A faint open ring: a slot without an intent.
Painter PaintEmptyIntent() {
    Painter painter;
    // Adding 7 keeps the angle positive for fmod. The period of 0.7854 is an eighth of a turn, and
    // the first 0.3 of each is cut away, which leaves eight dashes.
    painter.Fill(Minus(Ring({0.0f, 0.0f}, 0.6f, 0.5f), [](Vec2 p) { return std::fmod(std::atan2(p.y, p.x) + 7.0f, 0.7854f) < 0.3f; }),
                 {0.8f, 0.8f, 0.8f, 0.6f});
    return painter;
}

// A five-pointed star on a dark disc: the reward button's face.
Painter PaintRewardMark() {
    std::vector<Vec2> star;
    for (int k = 0; k < 10; ++k) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(k));
        // Ten corners 36 degrees apart, starting at the top, alternate between tips at 0.78 and
        // notches at 0.34.
        const float r = k % 2 == 0 ? 0.78f : 0.34f;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const Shape shape = Polygon(std::move(star));
    Painter painter;
    painter.Fill(Disc({0.0f, 0.0f}, 0.98f), Ink).Fill(shape, {1.0f, 0.8f, 0.22f, 1.0f});
    return painter;
}

using Pixels = std::vector<std::uint8_t>;

// Pixels painted once per process: every scene load asks for the same pictures, and painting them
// is far dearer than copying them.
class PaintedOnce {
public:
    // The returned pointer outlives the lock, which works because entries are never removed or
    // changed once kept.
    static const Pixels* Find(const std::string& name) {
        const std::lock_guard lock(mutex_);
        const auto found = kept_.find(name);
        return found == kept_.end() ? nullptr : &found->second;
    }
    static const Pixels& Keep(const std::string& name, const std::function<Painter()>& paint) {
        if (const Pixels* kept = Find(name)) return *kept;
        // Painting runs outside the lock, so other names are not held up. Two threads may then
        // paint the same name; try_emplace keeps the first result and both get a reference to it.
        Pixels pixels = paint().Rgba();
        const std::lock_guard lock(mutex_);
        return kept_.try_emplace(name, std::move(pixels)).first->second;
    }

private:
    static inline std::mutex mutex_;
    static inline std::map<std::string, Pixels> kept_;  // node-based: references stay valid
};

// Painted when first shown (or in the frames after the first): none is on the start screen. Once
// painted in this process, a picture is copied at once.
eng::Sprite* Painted(std::string name, std::function<Painter()> paint) {
    if (const Pixels* kept = PaintedOnce::Find(name)) return eng::Engine::Current().Adopt(eng::Sprite::Create(std::move(name), PictureSize, PictureSize, *kept));
    // The lambda owns the name and the paint function and returns a copy of the kept pixels. Keep
    // looks the name up again, so a second sprite created before the first was painted need not
    // paint anew.
    auto sprite = eng::Sprite::CreatePainted(name, PictureSize, PictureSize, [name, paint = std::move(paint)] { return PaintedOnce::Keep(name, paint); });
    return eng::Engine::Current().Adopt(std::move(sprite));
}

}  // namespace

namespace ScreenPictures {

eng::Sprite* UnknownShell() { return Painted("ShellUnknown", PaintUnknownShell); }

eng::Sprite* Shell(ShotGunShellKind kind) {
    // Shares its name with UnknownShell, which fits: PaintShell draws the same picture for a value
    // without a case.
    const char* name = "ShellUnknown";
    switch (kind) {
        case ShotGunShellKind::Live: name = "ShellLive"; break;
        case ShotGunShellKind::Blank: name = "ShellBlank"; break;
        case ShotGunShellKind::EmpoweredLive: name = "ShellEmpoweredLive"; break;
        case ShotGunShellKind::Healing: name = "ShellHealing"; break;
        case ShotGunShellKind::Electric: name = "ShellElectric"; break;
    }
    return Painted(name, [kind] { return PaintShell(kind); });
}

eng::Sprite* NextShellTag() { return Painted("ShellTag", PaintNextShellTag); }
eng::Sprite* ShootPlayerIntent() { return Painted("IntentShootPlayer", PaintShootPlayerIntent); }
eng::Sprite* ShootSelfIntent() { return Painted("IntentShootSelf", PaintShootSelfIntent); }
eng::Sprite* EmptyIntent() { return Painted("IntentEmpty", PaintEmptyIntent); }
eng::Sprite* RewardMark() { return Painted("RewardMark", PaintRewardMark); }

}  // namespace ScreenPictures
