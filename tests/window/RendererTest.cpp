// The forward renderer's passes, each checked on the pixels it produced.
#include <cmath>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "backend/Renderer.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using eng::Vec3;
using eng::Vec4;

const Vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};

// Puts a new object with its own mesh into the scene. The material is shared, not copied, so a
// test can keep its pointer and change what the shape looks like between renders.
eng::MeshRenderer* AddShape(const eng::MeshData& data, eng::Material* material, Vec3 position) {
    eng::GameObject* go = eng::CreateGameObject("Shape");
    go->GetTransform().SetPosition(position);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetMesh(eng::Mesh::Create("Shape", data));
    r->SetSharedMaterial(material);
    return r;
}

eng::Material* Colored(const char* shader, Vec4 color) {
    eng::Material* m = eng::Material::Create(eng::Shader::Find(shader), shader);
    m->SetColor("_Color", color);
    return m;
}

// Alpha is compared along with the colour, and a difference equal to the tolerance does not count
// as near.
bool Near(Vec4 a, Vec4 b, float tolerance = 0.03f) { return glm::all(glm::lessThan(glm::abs(a - b), Vec4(tolerance))); }

// Pixels (rows from the top) whose colour is near `color`.
int CountNear(const std::vector<std::uint8_t>& pixels, Vec4 color, float tolerance = 0.08f) {
    // Four bytes to a pixel, scaled from 0..255 to 0..1 before the comparison.
    int count = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (Near(Vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f, color, tolerance)) ++count;
    return count;
}

// The Expect methods hold whole test bodies, so the same checks run at the normal tier and,
// through the derived fixture, at the low one.
class Renderer : public WindowTest {
protected:
    void ExpectShadowUnderAFloatingSlab();
    void ExpectOverlayImagesTextAndGroupAlpha();
    void ExpectWarmUpLeavesNoTrace();
};

// Software GL's tier: the 3D view at a lower resolution, the overlay still at full resolution.
class LowQualityRenderer : public Renderer {
protected:
    // GoogleTest runs the constructor before SetUp, so the tier is already chosen when SetUp runs.
    LowQualityRenderer() { quality = eng::RenderQuality::Low; }
};

TEST_F(Renderer, OutlineDrawsAroundTheMaskAndNeverOverTheObject) {
    MakeCamera({0.0f, 0.0f, -4.0f}, Vec3(0.0f), Black);
    const Vec4 red{1.0f, 0.0f, 0.0f, 1.0f}, green{0.0f, 1.0f, 0.0f, 1.0f};
    eng::MeshRenderer* box = AddShape(eng::Primitives::Box(Vec3(1.0f)), Colored("Unlit", red), Vec3(0.0f));

    // The picture without an outline is the reference: it has no green, and its red count is what
    // the object must keep later.
    const std::vector<std::uint8_t> plain = RenderFrames();
    EXPECT_EQ(CountNear(plain, green), 0);
    const int redPixels = CountNear(plain, red);
    EXPECT_GT(redPixels, 1000);

    // The materials are listed as the object's own, then the mask, then the outline copies. The
    // mask marks the object's area so that the copies can be kept out of it.
    std::vector<eng::Ref<eng::Material>> materials{box->SharedMaterial(),
                                                  eng::Material::Create(eng::Shader::Find("Outline Mask"), "Mask")};
    for (int k = 0; k < 16; ++k) {
        eng::Material* m = eng::Material::Create(eng::Shader::Find("Outline"), "Outline");
        // Sixteen steps of 22.5 degrees make a full circle; k = 4 gives 90 degrees, the direction
        // (0, 1). Each copy is pushed out along its own direction, and together they form the
        // ring.
        const float angle = glm::radians(22.5f * static_cast<float>(k));
        m->SetVector("_OutlineDirection", {std::cos(angle), std::sin(angle), 0.0f, 0.0f});
        m->SetColor("_OutlineColor", green);
        m->SetFloat("_OutlineWidth", 0.02f);
        materials.push_back(m);
    }
    box->SetSharedMaterials(materials);
    const std::vector<std::uint8_t> outlined = RenderFrames();
    // The object keeps every pixel; the ring around it is about 2 % of the height wide.
    EXPECT_EQ(CountNear(outlined, red), redPixels);
    const int ring = CountNear(outlined, green);
    EXPECT_GT(ring, 300);
    EXPECT_LT(ring, redPixels);
    EXPECT_TRUE(Near(Pixel(outlined, Width / 2, Height / 2), red));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(Renderer, DissolveAmountRemovesTheObjectAndTheEdgeGlows) {
    MakeCamera({0.0f, 0.0f, -3.0f}, Vec3(0.0f), Black);
    // There is no light in this scene, so full ambient is what makes the sphere visible against
    // black.
    eng::Engine::Current().GetSystem<eng::RenderSystem>().ambientLight = Vec4(1.0f);
    eng::Material* material = Colored("Dissolve", {0.2f, 0.2f, 0.8f, 1.0f});
    material->SetColor("_EmissionColor", {1.0f, 0.5f, 0.0f, 1.0f});
    AddShape(eng::Primitives::Sphere(1.0f, 10), material, Vec3(0.0f));

    // Covered pixels are counted as those that are not black. The tight tolerance of 0.01 keeps
    // dim parts of the sphere from passing for background.
    const int covered = Width * Height - CountNear(RenderFrames(), Black, 0.01f);
    EXPECT_GT(covered, 5000);
    material->SetFloat("_DissolveAmount", 0.5f);
    const std::vector<std::uint8_t> half = RenderFrames();
    const int halfCovered = Width * Height - CountNear(half, Black, 0.01f);
    // Half dissolved should leave roughly half; the noise and the sphere's curvature make the
    // exact share uncertain, so 20 % to 80 % is accepted.
    EXPECT_LT(halfCovered, covered * 0.8);
    EXPECT_GT(halfCovered, covered * 0.2);
    // The base is dim red at most; only the burning edge reaches full red, once it is lit.
    auto glowing = [](const std::vector<std::uint8_t>& pixels) {
        int count = 0;
        // Index i is a pixel's red byte, and above 242 means more than about 0.95 of full red.
        for (std::size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > 242;
        return count;
    };
    // The emission colour has been set since the start, yet nothing glows until the strength is
    // raised below.
    EXPECT_EQ(glowing(half), 0);
    material->SetFloat("_EmissionStrength", 4.0f);
    const std::vector<std::uint8_t> burning = RenderFrames();
    EXPECT_GT(glowing(burning), 50);
    // The glow has to stay an edge: if it spread over most of what is left, this would fail.
    EXPECT_LT(glowing(burning), halfCovered / 2);
    material->SetFloat("_DissolveAmount", 1.0f);
    // At an amount of 1 every pixel is background, the glowing edge included.
    EXPECT_EQ(CountNear(RenderFrames(), Black, 0.01f), Width * Height);
}

TEST_F(Renderer, MainLightCastsAShadowOnTheGround) { ExpectShadowUnderAFloatingSlab(); }

TEST_F(Renderer, OverlayDrawsImagesTextAndGroupAlphaOverTheScene) { ExpectOverlayImagesTextAndGroupAlpha(); }

TEST_F(Renderer, AnotherWarmUpLeavesTheNextFrameAsItWas) { ExpectWarmUpLeavesNoTrace(); }

TEST_F(LowQualityRenderer, TheLowTierStillShadowsAndDrawsTheOverlay) {
    // First makes sure the low tier is really in use: a scaled view and no multisampling.
    // Otherwise the shadow check would only repeat the normal tier's test.
    EXPECT_LT(platform->GetRenderer().Quality().renderScale, 1.0f);
    EXPECT_EQ(platform->GetRenderer().Samples(), 0);
    ExpectShadowUnderAFloatingSlab();
}

TEST_F(LowQualityRenderer, TheOverlayIsDrawnOverTheScaledView) { ExpectOverlayImagesTextAndGroupAlpha(); }

TEST_F(LowQualityRenderer, AnotherWarmUpLeavesTheNextFrameAsItWas) { ExpectWarmUpLeavesNoTrace(); }

// The scaled view goes onto the window opaque, whatever alpha it was drawn with (a page would
// show through a canvas that is not).
TEST_F(LowQualityRenderer, TheScaledViewIsShownOpaque) {
    GLint alphaBits = 0;
    // Asks the window's own back buffer how many alpha bits it has. With none, alpha would read
    // back as 255 whatever was drawn, and the test would prove nothing.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    ASSERT_GT(alphaBits, 0) << "the window's framebuffer keeps no alpha to check";
    // The background is cleared with alpha 0, so an opaque result can only come from the step that
    // puts the scaled view onto the window.
    MakeCamera({0.0f, 0.0f, -3.0f}, Vec3(0.0f), Vec4(0.2f, 0.4f, 0.6f, 0.0f));
    RenderFrames();
    std::uint8_t pixel[4] = {};
    glReadPixels(Width / 2, Height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The scene is empty, so the middle pixel is the clear colour: 0.2, 0.4 and 0.6 of 255 are 51,
    // 102 and 153.
    EXPECT_NEAR(pixel[0], 51, 2);
    EXPECT_NEAR(pixel[1], 102, 2);
    EXPECT_NEAR(pixel[2], 153, 2);
    EXPECT_EQ(pixel[3], 255);
}

void Renderer::ExpectShadowUnderAFloatingSlab() {
    MakeCamera({0.0f, 5.0f, -5.0f}, Vec3(0.0f), Black);
    // A little ambient light keeps the shadow from being pure black; the bright reading must
    // therefore come from the sun.
    eng::Engine::Current().GetSystem<eng::RenderSystem>().ambientLight = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    eng::GameObject* sun = eng::CreateGameObject("Sun");
    // The light points straight down. The second vector is the up direction, which must not be
    // parallel to the first, so it is the z axis here.
    sun->GetTransform().SetRotation(eng::LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    sun->AddComponent<eng::Light>();
    AddShape(eng::Primitives::Plane({8.0f, 8.0f}), Colored("Standard", Vec4(1.0f)), Vec3(0.0f));
    // A slab floating over the ground: the camera sees the ground right below it.
    eng::MeshRenderer* slab =
        AddShape(eng::Primitives::Box({1.0f, 0.1f, 1.0f}), Colored("Standard", Vec4(1.0f)), {1.5f, 1.0f, 0.0f});
    const eng::Camera& camera = *eng::Camera::Main();
    auto brightness = [&](const std::vector<std::uint8_t>& pixels, Vec3 world) {
        const Vec3 s = camera.WorldToScreenPoint(world);
        // WorldToScreenPoint counts y from the bottom and Pixel counts rows from the top, hence
        // the flip: y = 0 is row Height - 1.
        return Pixel(pixels, static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y)).r;
    };

    const std::vector<std::uint8_t> shadowed = RenderFrames();
    const float open = brightness(shadowed, {-1.5f, 0.0f, 0.0f});
    EXPECT_GT(open, 0.6f);
    // The two ground points mirror each other across the camera's axis, and only the right one
    // lies under the slab. The view of it is free: the line from the camera passes height 1 at z =
    // -1, in front of the slab.
    EXPECT_LT(brightness(shadowed, {1.5f, 0.0f, 0.0f}), open * 0.5f);
    // The control: with the slab gone both points must be equally bright, which shows that the
    // darkness came from its shadow and not from the angle or the light.
    slab->GetGameObject().SetActive(false);
    const std::vector<std::uint8_t> bare = RenderFrames();
    EXPECT_NEAR(brightness(bare, {1.5f, 0.0f, 0.0f}), brightness(bare, {-1.5f, 0.0f, 0.0f}), 0.03f);
}

// A lit, shadowed object, text in the scene and an overlay: what a warm-up draws in every target
// (the platform did one on opening, which the other tests see) never shows in the next frame.
void Renderer::ExpectWarmUpLeavesNoTrace() {
    MakeCamera({0.0f, 3.0f, -4.0f}, Vec3(0.0f), Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    eng::GameObject* sun = eng::CreateGameObject("Sun");
    sun->GetTransform().SetRotation(eng::LookRotation({0.3f, -1.0f, 0.2f}, {0.0f, 0.0f, 1.0f}));
    sun->AddComponent<eng::Light>();
    AddShape(eng::Primitives::Plane({8.0f, 8.0f}), Colored("Standard", Vec4(0.8f)), Vec3(0.0f));
    AddShape(eng::Primitives::Box({1.0f, 1.0f, 1.0f}), Colored("Dissolve", Vec4(0.9f, 0.3f, 0.2f, 1.0f)), {0.0f, 0.5f, 0.0f});
    eng::GameObject* board = eng::CreateGameObject("Board");
    board->AddComponent<eng::RectTransform>()->SetSizeDelta({200.0f, 100.0f});
    board->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    board->GetTransform().SetPosition({-1.5f, 1.0f, 0.0f});
    // A canvas in the scene measures in world units, so 200 by 100 is scaled down to 2 by 1.
    board->GetTransform().SetLocalScale(Vec3(0.01f));
    eng::GameObject* sign = eng::CreateGameObject("Sign", &board->GetTransform());
    sign->AddComponent<eng::RectTransform>()->Stretch();
    auto* text = sign->AddComponent<eng::Text>();
    text->SetFontSize(60.0f);
    text->SetText("描边");
    eng::GameObject* canvas = eng::CreateGameObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* panel = eng::CreateGameObject("Panel", &canvas->GetTransform());
    panel->AddComponent<eng::RectTransform>()->Stretch();
    // Half-transparent black over the whole window, so the overlay's blending affects every pixel
    // that is compared.
    panel->AddComponent<eng::Image>()->SetColor(Vec4(0.0f, 0.0f, 0.0f, 0.5f));
    const std::vector<std::uint8_t> before = RenderFrames(2);
    // Half of the clear colour (0.2, 0.4, 0.6) is left under the panel. Finding it confirms that
    // the overlay was drawn before the two pictures are compared.
    EXPECT_GT(CountNear(before, Vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.03f), 100);  // the dimmed background
    platform->GetRenderer().WarmUp(engine.GetSystem<eng::ShaderLibrary>(), eng::Screen::Width(), eng::Screen::Height());
    // Compared byte for byte, without tolerance. Nothing in the scene changes in between, so any
    // difference is something the warm-up left behind in a target or in the GL state.
    EXPECT_EQ(RenderFrames(), before);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
}

void Renderer::ExpectOverlayImagesTextAndGroupAlpha() {
    MakeCamera({0.0f, 0.0f, -3.0f}, Vec3(0.0f), Black);
    eng::GameObject* canvas = eng::CreateGameObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* panel = eng::CreateGameObject("Panel", &canvas->GetTransform());
    auto* rect = panel->AddComponent<eng::RectTransform>();
    rect->Stretch();
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    auto* image = panel->AddComponent<eng::Image>();
    image->SetColor(Vec4(1.0f));
    // The image itself stays opaque white, so the grey measured next, 1.0 * 0.5 over black, can
    // only come from the group.
    group->alpha = 0.5f;
    const Vec4 grey = Pixel(RenderFrames(), Width / 2, Height / 2);
    EXPECT_NEAR(grey.r, 0.5f, 0.03f);
    EXPECT_NEAR(grey.b, 0.5f, 0.03f);

    // With the group opaque again and the panel black, the white pixels counted below belong to
    // the text.
    group->alpha = 1.0f;
    image->SetColor(Black);
    eng::GameObject* label = eng::CreateGameObject("Label", &panel->GetTransform());
    label->AddComponent<eng::RectTransform>()->Stretch();
    auto* text = label->AddComponent<eng::Text>();
    text->SetFontSize(200.0f);
    text->SetText("描边");
    const std::vector<std::uint8_t> pixels = RenderFrames();
    const int white = CountNear(pixels, Vec4(1.0f), 0.1f);
    EXPECT_GT(white, 300);
    // An upper bound as well: glyphs drawn as solid blocks, or a panel left white, would fill too
    // much of the window.
    EXPECT_LT(white, Width * Height / 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

}  // namespace
