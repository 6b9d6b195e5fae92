/*
 * Checks the enemies and the hit screen as GameContent builds them. The fixture makes the enemy
 * templates anew for each test. One test inspects the templates themselves; another clones one
 * through Spawn and takes it through a hit, a death and the drag, stepping the engine between
 * checks. Hit and death arrive as published events, while the drag is a routine awaited by a
 * FlowStandIn, so that its end can be timed. The last test builds the hit screen and needs no
 * enemy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/EnemyAnimationController.h"
#include "EnemyFxTest.h"
#include "data/GameContent.h"
#include "sound/GameSoundContent.h"
#include "screens/PlayerHitScreenEffectController.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/Math.h"
#include "core/Transform.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace {

class EnemyContentTest : public EnemyFxTest {
protected:
    EnemyContentTest() { templates = GameContent::CreateEnemyTemplates(); }

    // A spawned enemy of the level, after its first frame.
    eng::GameObject* Spawn(int level) {
        // Levels count from 1 and the vector from 0, so level 1 clones templates[0]. With five
        // templates the level must lie in 1 to 5.
        const eng::GameObject& original = *templates[static_cast<std::size_t>(level - 1)];
        eng::GameObject* enemy = eng::Instantiate(original, eng::Vec3(0.0f, 0.0f, 2.0f), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Step();
        return enemy;
    }

    std::vector<eng::GameObject*> templates;
};

}  // namespace

TEST_F(EnemyContentTest, EveryEnemyHasTheThreeStatesAndTheReactions) {
    ASSERT_EQ(templates.size(), 5u);
    for (eng::GameObject* enemy : templates) {
        SCOPED_TRACE(enemy->GetName());
        auto* animator = enemy->GetComponent<eng::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->GetController(), nullptr);
        const auto& layers = animator->GetController()->Layers();
        ASSERT_EQ(layers.size(), 1u);
        std::vector<std::string> states;
        for (const eng::AnimatorState& state : layers[0].states) {
            states.push_back(state.name);
            ASSERT_TRUE(state.clip);
            EXPECT_EQ(state.clip->GetName(), state.name) << "the hit clip is found by the state's name";
        }
        // Whole vectors are compared, so an extra state, a missing one or a different order fails
        // as well.
        EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Hit", "Die"}));
        EXPECT_NE(enemy->FindChild(GameContent::EnemyBodyName), nullptr);
        EXPECT_NE(enemy->FindChild(GameContent::EnemyHeadName), nullptr);
        auto* reactions = enemy->GetComponent<EnemyAnimationController>();
        ASSERT_NE(reactions, nullptr);
        EXPECT_EQ(reactions->deathDragSoundId, GameSoundContent::DeathDragSoundId);
    }
}

TEST_F(EnemyContentTest, ASpawnedEnemyFlinchesDiesAndIsDraggedAwayWithItsSound) {
    SoundEffectManager* manager = CreateSoundManager({}, true);
    eng::GameObject* enemy = Spawn(1);
    auto* reactions = enemy->GetComponent<EnemyAnimationController>();
    auto* animator = enemy->GetComponent<eng::Animator>();
    ASSERT_EQ(reactions->animator.Get(), animator);
    eng::Transform& body = enemy->FindChild(GameContent::EnemyBodyName)->GetTransform();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));

    // No frame is stepped before the next check, so the switch to Hit has to happen inside
    // Publish.
    GameEventBus::Publish(CharacterHealthChangedEvent(GameCharacter::Enemy, 1, 2, -1));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Hit"));
    // The hit clip is fitted to 0.5 s whatever its own length: a clip of 1 s would play at speed
    // 2. The steps of 0.1 s and 0.45 s below add up to 0.55 s, just enough to find the enemy idle
    // again.
    EXPECT_FLOAT_EQ(animator->Speed(), animator->GetCurrentStateInfo(0).length / 0.5f);
    StepSeconds(0.1f);
    EXPECT_GT(eng::QuatAngle(body.LocalRotation(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f)), 5.0f) << "thrown back";
    StepSeconds(0.45f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));

    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Enemy));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Die"));
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_GT(eng::QuatAngle(body.LocalRotation(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f)), 30.0f) << "slumped";

    // Read before the routine starts, from the same clock FlowStandIn stamps its end with, so the
    // difference covers the whole drag.
    const double dragStart = eng::Time::RealNow();
    FlowStandIn* flow = Await(reactions->PlayDeathDragAndWait());
    // The sound is due 0.6 s into the drag, so 0.62 s lands just after its start.
    StepSeconds(0.62f);
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"BodyDrag"});
    // This returns when the flow ends or after 5 s, whichever comes first, so the next line tells
    // the two apart.
    engine.RunUntil([&] { return flow->finished; }, 5.0f, FrameDelta);
    EXPECT_TRUE(flow->finished);
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, 3.0f);
    // The drag sound outlasts the move; the flow hears it out.
    const float soundLength = GameSoundContent::Clip(eng::SynthSound::BodyDrag)->Length();
    // With a shorter clip the end of the move could decide when the flow finishes, and the sum
    // below would no longer hold.
    ASSERT_GT(soundLength, 1.2f);
    EXPECT_NEAR(flow->finishedAtRealTime - dragStart, 0.6 + soundLength, 3.0 * FrameDelta);
    EXPECT_TRUE(PlayingClips(*manager).empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(EnemyContentTest, TheHitBlackoutCoversTheWholeScreenOverEverythingElse) {
    eng::GameObject* screen = GameContent::CreatePlayerHitScreenEffect();
    auto* canvas = screen->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, eng::CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder, GameContent::PlayerHitScreenSortingOrder);
    auto* effect = screen->GetComponent<PlayerHitScreenEffectController>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->blackOverlay);

    GameEventBus::Publish(ShotGunFiredEvent(ShotGunShellKind::Live, ShotGunFireEffectContext::EnemyShootsPlayer));
    Step(3);
    // Brings the layout up to date before the overlay's rectangle is read.
    eng::Canvas::ForceUpdateCanvases();
    const eng::UiRect covered = effect->blackOverlay->GetRect()->WorldRect();
    EXPECT_FLOAT_EQ(covered.width, static_cast<float>(eng::Screen::Width()));
    EXPECT_FLOAT_EQ(covered.height, static_cast<float>(eng::Screen::Height()));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}
