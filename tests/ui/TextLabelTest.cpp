/*
 * Exercises a text label from its string to its mesh, on a label 400 by 200 units in the middle of
 * a canvas. Layout happens either in the frame's UI pass, run by Step, or on demand when TextInfo
 * is read after a change. The geometry version is how the tests tell a rebuild from a frame in
 * which nothing happened. Edits written straight into the mesh last until something lays the text
 * out again, so their order relative to ForceMeshUpdate matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "UiTestScene.h"
#include "text/TextSystem.h"

using namespace eng;
using namespace uitest;

namespace {

class TextLabelTest : public EngineTest {
protected:
    TextLabelTest() {
        canvas = MakeCanvas();
        // The point anchor and the middle pivot make the local rectangle run from (-200, -100) to
        // (200, 100), which the position checks below rely on.
        rect = MakeRect("Body", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 200.0f));
        label = rect->GetGameObject().AddComponent<Text>();
        label->SetFontSize(40.0f);
    }
    Canvas* canvas;
    RectTransform* rect;
    Text* label;
};

// Vertices `vertex` and `vertex + 2` are opposite corners of a quad, so their midpoint is its
// centre even after the quad is rotated. `vertex` must be the first of the quad's four.
Vec2 QuadCentre(const TextMesh& mesh, int vertex) {
    return (Vec2(mesh.vertices[static_cast<std::size_t>(vertex)]) + Vec2(mesh.vertices[static_cast<std::size_t>(vertex + 2)])) * 0.5f;
}

}  // namespace

TEST_F(TextLabelTest, LaysOutInItsRectangleDuringTheUiPass) {
    label->SetText("正在清理现场");
    // Read after SetText, so that the rise checked below comes from the frame's own layout.
    const std::uint64_t before = label->GeometryVersion();
    Step();
    EXPECT_GT(label->GeometryVersion(), before);
    const TextGeometry& g = label->TextInfo();
    ASSERT_EQ(g.CharacterCount(), 6);
    // The rectangle's top-left corner in local space is (-200, 100): the first pen starts there.
    EXPECT_FLOAT_EQ(g.characters[0].origin.x, -200.0f);
    // The pen's y is the baseline: the top edge less the font's ascent, which is stored per unit
    // of font size and so is scaled by 40.
    EXPECT_NEAR(g.characters[0].origin.y, 100.0f - label->ResolvedFont().Metrics().ascent * 40.0f, 1e-3);
    const std::uint64_t laidOut = label->GeometryVersion();
    Step();
    EXPECT_EQ(label->GeometryVersion(), laidOut);  // nothing changed, nothing rebuilt
}

TEST_F(TextLabelTest, ANarrowerRectangleWrapsTheTextAgain) {
    label->SetText("下一发造成伤害的子弹一击必杀");
    // No Step is needed, because TextInfo brings the layout up to date. Fourteen full-width
    // characters of about 40 units fit ten to a line in 400 units, giving 2 lines, and five to a
    // line in 200, giving 3.
    EXPECT_EQ(label->TextInfo().lines.size(), 2u);
    rect->SetSizeDelta(Vec2(200.0f, 200.0f));
    EXPECT_EQ(label->TextInfo().lines.size(), 3u);
}

TEST_F(TextLabelTest, PerCharacterQuadsCanBeRewrittenAndRestored) {
    label->SetText("你来了 很好");
    label->ForceMeshUpdate();
    TextGeometry& g = label->TextInfo();
    // A deep copy, since `g` refers to the label's own geometry and the edits below go straight
    // into it.
    const TextGeometry untouched = g;
    ASSERT_EQ(g.CharacterCount(), 6);
    ASSERT_FALSE(g.characters[3].isVisible);  // the space has no quad
    EXPECT_EQ(g.characters[3].vertexIndex, -1);

    // Tilt every visible character about its centre and dim it, as the jitter does.
    const Quat tilt = AngleAxis(10.0f, Vec3(0.0f, 0.0f, 1.0f));
    for (const TextCharacter& c : g.characters) {
        if (!c.isVisible) continue;
        TextMesh& mesh = g.meshes[static_cast<std::size_t>(c.materialIndex)];
        // Taken before the corners move; computed inside the loop it would drift as each corner is
        // rewritten.
        const Vec3 centre(QuadCentre(mesh, c.vertexIndex), 0.0f);
        for (int k = 0; k < 4; ++k) {
            Vec3& v = mesh.vertices[static_cast<std::size_t>(c.vertexIndex + k)];
            v = centre + tilt * (v - centre) + Vec3(2.0f, -1.0f, 0.0f);
            mesh.colors[static_cast<std::size_t>(c.vertexIndex + k)].a = 166;
        }
    }
    // Writing into the mesh is not announced by itself; UpdateVertexData raises the version.
    const std::uint64_t version = label->GeometryVersion();
    label->UpdateVertexData();
    EXPECT_GT(label->GeometryVersion(), version);
    Step();  // the edits survive frames in which nothing changes

    const TextMesh& edited = label->TextInfo().meshes[0];
    const TextMesh& original = untouched.meshes[0];
    ASSERT_EQ(edited.vertices.size(), original.vertices.size());
    for (std::size_t q = 0; q < edited.vertices.size(); q += 4) {
        // Turning a quad about its centre leaves the centre in place, so only the offset (2, -1)
        // remains between the two.
        EXPECT_NEAR(glm::length(QuadCentre(edited, static_cast<int>(q)) - QuadCentre(original, static_cast<int>(q)) - Vec2(2.0f, -1.0f)), 0.0f, 1e-3);
        EXPECT_NE(edited.vertices[q], original.vertices[q]);
        EXPECT_EQ(edited.colors[q].a, 166);
        EXPECT_EQ(edited.colors[q].r, 255);
    }

    label->ForceMeshUpdate();  // back to the untouched layout
    const TextMesh& restored = label->TextInfo().meshes[0];
    for (std::size_t i = 0; i < restored.vertices.size(); ++i) {
        EXPECT_EQ(restored.vertices[i], original.vertices[i]);
        EXPECT_EQ(restored.colors[i], original.colors[i]);
    }
}

TEST_F(TextLabelTest, VertexColoursCarryTheLabelColour) {
    label->SetText("使用");
    label->SetColor(Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Half of 255 is 127.5, which is stored rounded up as 128.
    EXPECT_EQ(label->TextInfo().meshes[0].colors[0], (Rgba8{255, 128, 0, 255}));
    label->SetAlpha(0.0f);
    EXPECT_EQ(label->TextInfo().meshes[0].colors[0].a, 0);
    // SetAlpha leaves red, green and blue as SetColor put them.
    EXPECT_EQ(label->Style().color, Vec4(1.0f, 0.5f, 0.0f, 0.0f));
}

TEST_F(TextLabelTest, ACopiedLabelLaysItselfOut) {
    label->SetText("取消");
    label->SetAlignment(TextAnchor::MiddleCenter);
    GameObject* copy = Instantiate(label->GetGameObject(), &canvas->GetTransform());
    Text* clone = copy->GetComponent<Text>();
    EXPECT_EQ(clone->GetText(), "取消");
    EXPECT_EQ(clone->Alignment(), TextAnchor::MiddleCenter);
    // The two labels must not share geometry: the copy goes to three characters while the source
    // keeps its two.
    clone->SetText("Use");
    EXPECT_EQ(clone->TextInfo().CharacterCount(), 3);
    EXPECT_EQ(label->TextInfo().CharacterCount(), 2);
}

TEST_F(TextLabelTest, GrowingTheAtlasLaysOutAgainWithFreshCoordinates) {
    label->SetText("正");
    Step();
    const Vec2 before = label->TextInfo().meshes[0].uvs[2];
    // Fill the atlas with large glyphs of many sizes until it doubles.
    Font& font = label->ResolvedFont();
    const std::uint32_t size = font.Atlas().SizeVersion();
    // The version is tested once per size, so a size that makes the atlas grow still finishes its
    // 20 glyphs. The bound of 256 ends the loop if the atlas never grows, and the assertion after
    // it then fails.
    for (int s = 100; font.Atlas().SizeVersion() == size && s < 256; ++s)
        for (char32_t c = U'一'; c < U'一' + 20; ++c) font.GetGlyph(c, static_cast<float>(s));
    ASSERT_NE(font.Atlas().SizeVersion(), size);
    Step();
    const Vec2 after = label->TextInfo().meshes[0].uvs[2];
    // The glyph keeps its place in pixels while the atlas doubles both ways, so a coordinate of
    // 0.5 becomes 0.25. A label that kept its old coordinates would show the wrong part of the
    // atlas.
    EXPECT_NEAR(after.x, before.x / 2.0f, 1e-6);
    EXPECT_NEAR(after.y, before.y / 2.0f, 1e-6);
}
