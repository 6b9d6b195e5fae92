#include "../flow/TableFlowTest.h"

#include <cmath>
#include <complex>

#include "screens/NotificationScreenController.h"
#include "screens/UITextJitterAnimator.h"
#include "text/Font.h"
#include "ui/Text.h"

namespace {

// The enemy's name on the table's screen, which trembles.
class TextJitterTest : public TableFlowTest {
protected:
    TextJitterTest() {
        EXPECT_TRUE(RunUntilPlayerMayAct());
        name = eng::FindFirst<NotificationScreenController>()->enemyHealthUi.displayNameText.Get();
        jitter = name ? name->GetComponent<UITextJitterAnimator>() : nullptr;
    }

    // The geometry as laid out, without the jitter; the jitter goes on afterwards.
    eng::TextGeometry Untouched() {
        jitter->Stop();
        eng::TextGeometry geometry = name->TextInfo();
        jitter->Play();
        return geometry;
    }

    // Every vertex of `drawn` lies within one pose of `untouched`: shifted at most the position
    // jitter in x and y, turned and scaled a little about its quad's centre. Returns the largest
    // distance seen, or -1 when a vertex is out of bounds or a colour is one no pose gives.
    float LargestOffset(const eng::TextGeometry& drawn, const eng::TextGeometry& untouched) const {
        if (drawn.characters.size() != untouched.characters.size()) return -1.0f;
        const float turnAndScale = std::abs(std::polar(1.0f + jitter->scaleJitter, glm::radians(jitter->rotationJitter)) - 1.0f);
        float largest = 0.0f;
        for (const eng::TextCharacter& c : untouched.characters) {
            if (!c.isVisible) continue;
            const auto& from = untouched.meshes[static_cast<std::size_t>(c.materialIndex)];
            const auto& to = drawn.meshes[static_cast<std::size_t>(c.materialIndex)];
            const auto first = static_cast<std::size_t>(c.vertexIndex);
            const eng::Vec3 centre = 0.5f * (from.vertices[first] + from.vertices[first + 2]);
            for (std::size_t v = first; v < first + 4; ++v) {
                const float offset = glm::length(to.vertices[v] - from.vertices[v]);
                const float bound = jitter->positionJitter * std::sqrt(2.0f) + turnAndScale * glm::length(from.vertices[v] - centre) + 1e-3f;
                if (offset > bound) return -1.0f;
                largest = std::max(largest, offset);
                eng::Rgba8 colour = from.colors[v];
                if (to.colors[v] != colour && (colour.a = 166, to.colors[v] != colour)) return -1.0f;
            }
        }
        return largest;
    }

    eng::Text* name = nullptr;
    UITextJitterAnimator* jitter = nullptr;
};

TEST_F(TextJitterTest, OffsetsNeverAccumulateOverAThousandFrames) {
    ASSERT_NE(jitter, nullptr);
    EXPECT_TRUE(jitter->IsPlaying());
    const eng::TextGeometry untouched = Untouched();
    ASSERT_GT(untouched.CharacterCount(), 0);
    float largest = 0.0f;
    int moved = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        Step();
        const float offset = LargestOffset(name->TextInfo(), untouched);
        ASSERT_GE(offset, 0.0f) << "frame " << frame;
        largest = std::max(largest, offset);
        moved += offset > 0.5f;
    }
    EXPECT_GT(largest, 1.0f);  // it does tremble
    EXPECT_GT(moved, 900);
    // Stopped, the text is exactly as laid out.
    jitter->Stop();
    Step();
    EXPECT_EQ(LargestOffset(name->TextInfo(), untouched), 0.0f);
}

TEST_F(TextJitterTest, ANewTextAndAGrownAtlasKeepTheTrembleWithoutStackingIt) {
    ASSERT_NE(jitter, nullptr);
    StepSeconds(0.5f);
    name->SetText("双面人的影子");
    Step();  // the new text is laid out and trembles at once, from its own geometry
    eng::TextGeometry drawn = name->TextInfo();
    eng::TextGeometry untouched = Untouched();
    EXPECT_EQ(untouched.CharacterCount(), 6);
    EXPECT_GT(LargestOffset(drawn, untouched), 0.5f);

    StepSeconds(0.5f);
    eng::Font& font = name->ResolvedFont();
    const std::uint32_t size = font.Atlas().SizeVersion();
    for (int s = 100; font.Atlas().SizeVersion() == size && s < 256; ++s)
        for (char32_t c = U'一'; c < U'一' + 20; ++c) font.GetGlyph(c, static_cast<float>(s));
    ASSERT_NE(font.Atlas().SizeVersion(), size);
    Step();
    drawn = name->TextInfo();
    untouched = Untouched();
    EXPECT_EQ(drawn.meshes[0].uvs, untouched.meshes[0].uvs);  // fresh atlas coordinates
    EXPECT_GT(LargestOffset(drawn, untouched), 0.5f);
    for (int frame = 0; frame < 200; ++frame) {
        Step();
        ASSERT_GE(LargestOffset(name->TextInfo(), untouched), 0.0f) << "frame " << frame;
    }
}

TEST_F(TextJitterTest, ItKeepsItsPaceWhileTheGameIsPausedAndRestoresWhenSwitchedOff) {
    ASSERT_NE(jitter, nullptr);
    eng::Time::SetTimeScale(0.0f);
    int changes = 0;
    eng::TextGeometry last = name->TextInfo();
    for (int frame = 0; frame < 180; ++frame) {  // three seconds of real time
        Step();
        if (name->TextInfo().meshes[0].vertices != last.meshes[0].vertices) ++changes;
        last = name->TextInfo();
    }
    // Up to 18 poses a second; whole 60 Hz frames make it every fourth frame.
    EXPECT_GE(changes, 44);
    EXPECT_LE(changes, 54);
    eng::Time::SetTimeScale(1.0f);
    const eng::TextGeometry untouched = Untouched();
    name->GetGameObject().SetActive(false);
    EXPECT_EQ(LargestOffset(name->TextInfo(), untouched), 0.0f);
}

}  // namespace
