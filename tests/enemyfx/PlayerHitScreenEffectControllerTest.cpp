/*
 * Tests the blackout a player sees when shot: which shots trigger it, when it comes, how it fades,
 * and how sound follows it. The fixture wakes a controller on its own canvas, Fire publishes a
 * shot, and the tests then step frames and read both the overlay and an EventLog. Started marks
 * the blackout, not the shot, and Completed marks the end of the fade; the heartbeat runs on its
 * own timing after the blackout. Most timings below are counted from one of these points. The
 * later tests cover how the overlay is found or made and how bad settings are reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EnemyFxTest.h"
#include "EventLog.h"
#include "sound/GameSoundContent.h"
#include "screens/PlayerHitScreenEffectController.h"
#include "core/Transform.h"
#include "tween/EaseCurve.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace {

using K = ShotGunShellKind;
using C = ShotGunFireEffectContext;

// The log identifies events by type name, so these strings must match the names of the event
// types.
const char* const Started = "PlayerHitScreenEffectStartedEvent";
const char* const Completed = "PlayerHitScreenEffectCompletedEvent";

class PlayerHitEffectTest : public EnemyFxTest {
protected:
    // The effect on a full-screen overlay canvas, configured before it wakes.
    PlayerHitScreenEffectController* CreateEffect(
        const std::function<void(PlayerHitScreenEffectController&)>& configure = {}) {
        screen = eng::CreateGameObject("HitScreen");
        // The controller sets up its overlay and checks its settings when it wakes. Keeping the
        // object inactive lets the canvas and the settings of configure be in place first; once
        // the object is active, the overlay exists without a frame being stepped.
        screen->SetActive(false);
        screen->AddComponent<eng::Canvas>();
        effect = screen->AddComponent<PlayerHitScreenEffectController>();
        if (configure) configure(*effect);
        screen->SetActive(true);
        return effect;
    }

    static void Fire(K kind = K::Live, C context = C::EnemyShootsPlayer) {
        GameEventBus::Publish(ShotGunFiredEvent(kind, context));
    }

    eng::Image* Overlay() const { return effect->blackOverlay.Get(); }
    // Like OverlayAlpha, this dereferences the overlay, so call it only while the effect has one.
    bool OverlayShown() const { return Overlay()->GetGameObject().ActiveSelf(); }
    float OverlayAlpha() const { return Overlay()->Color().a; }

    // Steps until the blackout has come; returns the frames it took.
    int StepToBlackout() {
        // Looks for any Started in the log, not for a new one. Before waiting for a second
        // blackout, call events.Clear(), or this returns 1 after a single frame. The limit of 600
        // frames is 10 s.
        for (int frame = 1; frame <= 600; ++frame) {
            Step();
            if (events.Count(Started) > 0) return frame;
        }
        ADD_FAILURE() << "the blackout never came";
        return -1;
    }

    EventLog events;
    eng::GameObject* screen = nullptr;
    PlayerHitScreenEffectController* effect = nullptr;
};

}  // namespace

TEST_F(PlayerHitEffectTest, OnlyAShellThatHurtsFiredAtThePlayerWithAContextTriggersTheEffect) {
    CreateEffect();
    const K kinds[] = {K::Live, K::Blank, K::EmpoweredLive, K::Healing, K::Electric};
    const C contexts[] = {C::PlayerShootsPlayer, C::PlayerShootsEnemy, C::EnemyShootsPlayer, C::EnemyShootsEnemy};
    // Tries 5 kinds, 4 contexts and both context flags, 40 shots in all. Only 3 kinds times 2
    // contexts, with the flag set, should trigger: 6 shots.
    for (K kind : kinds) {
        for (C context : contexts) {
            for (bool hasContext : {true, false}) {
                SCOPED_TRACE(std::string(ToString(kind)) + " " + ToString(context) + (hasContext ? "" : " without context"));
                const ShotGunFiredEvent fired(kind, context, hasContext);
                const bool hurts = kind == K::Live || kind == K::EmpoweredLive || kind == K::Electric;
                const bool atPlayer = context == C::PlayerShootsPlayer || context == C::EnemyShootsPlayer;
                const bool expected = hasContext && hurts && atPlayer;
                EXPECT_EQ(PlayerHitScreenEffectController::IsLiveShotHittingPlayer(fired), expected);

                // Clearing makes the count belong to this shot alone. The three frames below
                // outlast the delay, so no blackout is left pending to be counted for the next
                // shot.
                events.Clear();
                GameEventBus::Publish(fired);
                Step(3);
                EXPECT_EQ(events.Count(Started), expected ? 1 : 0);
            }
        }
    }
    events.Clear();
    GameEventBus::Publish(ShotGunFiredEvent(K::Live));  // built without a context
    Step(3);
    EXPECT_EQ(events.Count(Started), 0);
}

TEST_F(PlayerHitEffectTest, TheScreenGoesBlackAfterTheDelayAndClearsOverItsCurve) {
    CreateEffect();
    // Created after the overlay, this is now the last sibling and so is drawn on top. The overlay
    // has to move behind it in the list at the blackout to cover it.
    eng::CreateGameObject("Crosshair", &screen->GetTransform());  // drawn over the overlay until the hit
    ASSERT_FALSE(OverlayShown());
    ASSERT_FLOAT_EQ(OverlayAlpha(), 0.0f);

    Fire();
    Step();  // 0.017 s
    EXPECT_EQ(events.Count(Started), 0);
    EXPECT_FALSE(OverlayShown());
    Step();  // 0.033 s
    EXPECT_EQ(events.Count(Started), 1);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    EXPECT_EQ(screen->GetTransform().Children().back(), &Overlay()->GetTransform()) << "on top of its siblings";

    // The fade moves from the frame after the blackout.
    const eng::EaseCurve curve;
    // The fade lasts 1.2 s, which is 72 frames of 1/60 s, so frames 1 to 71 must still be fading.
    // At frame 36 the fraction is 0.6 / 1.2 = 0.5 and the alpha is 1 minus the curve's value
    // there.
    for (int frame = 1; frame < 72; ++frame) {
        Step();
        const float fraction = static_cast<float>(frame) * FrameDelta / 1.2f;
        ASSERT_NEAR(OverlayAlpha(), 1.0f - curve.Evaluate(fraction), 1e-4f) << "frame " << frame;
        ASSERT_TRUE(OverlayShown());
        ASSERT_EQ(events.Count(Completed), 0) << "frame " << frame;
    }
    // Frame 72 reaches 1.2 s: the overlay is hidden and Completed is published in the same frame.
    Step();
    EXPECT_EQ(events.Count(Completed), 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    StepSeconds(2.0f);
    // The full list is compared after two idle seconds, so a repeated or late event would show up
    // here.
    EXPECT_EQ(events.Types(), (std::vector<std::string>{"ShotGunFiredEvent", Started, Completed}));
}

TEST_F(PlayerHitEffectTest, WithoutADelayTheBlackoutComesOnTheNextFrame) {
    // Even a delay of zero leaves the blackout to the routine's next frame; it does not happen
    // inside Publish.
    CreateEffect([](PlayerHitScreenEffectController& e) { e.effectDelay = 0.0f; });
    Fire();
    EXPECT_EQ(events.Count(Started), 0) << "not in the frame of the shot";
    EXPECT_FALSE(OverlayShown());
    Step();
    EXPECT_EQ(events.Count(Started), 1);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(PlayerHitEffectTest, ASecondHitDuringTheFadeRestartsItAndOnlyTheLastFadeCompletes) {
    CreateEffect();
    Fire();
    // The first blackout came at 0.033 s, so its fade is a little under halfway.
    StepSeconds(0.6f);
    ASSERT_LT(OverlayAlpha(), 1.0f);
    Fire(K::Electric, C::PlayerShootsPlayer);
    EXPECT_FALSE(OverlayShown()) << "hidden again until the second blackout";
    // Removes the first hit's Started, which StepToBlackout would otherwise take for the second.
    events.Clear();
    StepToBlackout();
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);

    // The first fade would have ended 1.233 s after the first shot; this point is about 1.63 s
    // after it. The second fade needs 1.2 s from its own blackout, so it is still running at 1.0 s
    // and over at 1.25 s.
    StepSeconds(1.0f);  // past the end of the first fade
    EXPECT_EQ(events.Count(Completed), 0);
    StepSeconds(0.25f);
    EXPECT_EQ(events.Count(Completed), 1);
    StepSeconds(2.0f);
    EXPECT_EQ(events.Count(Completed), 1);
}

TEST_F(PlayerHitEffectTest, TheBlackoutSilencesTheRoomAndTheHeartbeatFollowsSlowThenFast) {
    // Each clip is named after its id, so PlayingClips returns ids. The ambience lasts 10 s, so
    // only being stopped can end it during this test.
    SoundEffectManager* manager = CreateSoundManager({{GameSoundContent::SlowHeartbeatSoundId, 0.5f},
                                                      {GameSoundContent::FastHeartbeatSoundId, 0.4f},
                                                      {"Ambience", 10.0f}});
    CreateEffect();
    manager->Play("Ambience");
    Fire();
    Step();
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"Ambience"});
    StepToBlackout();
    EXPECT_TRUE(PlayingClips(*manager).empty()) << "every sound stops at the blackout";

    // The slow beat is due 1 s after the blackout: silent at 0.98 s, playing at 1.02 s. It lasts
    // 0.5 s, so it still plays at 1.46 s and has given way to the fast beat at 1.50 s. The fast
    // one takes 0.4 s and is over by 2.0 s.
    StepSeconds(0.98f);
    EXPECT_TRUE(PlayingClips(*manager).empty());
    StepSeconds(0.04f);
    ASSERT_EQ(PlayingClips(*manager), std::vector<std::string>{"HeartBeatSlow"});
    EXPECT_FLOAT_EQ(Playing(*manager)[0].spatialBlend, 0.0f) << "not placed in the world";
    StepSeconds(0.44f);
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"HeartBeatSlow"});
    StepSeconds(0.04f);
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"HeartBeatFast"});
    StepSeconds(0.5f);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(PlayerHitEffectTest, WithoutAHeartbeatDelayTheSlowBeatComesWithTheBlackout) {
    SoundEffectManager* manager =
        CreateSoundManager({{GameSoundContent::SlowHeartbeatSoundId, 0.5f}, {GameSoundContent::FastHeartbeatSoundId, 0.4f}});
    // With no delay, the silencing and the slow beat fall in the same frame. The silencing has to
    // come first, or it would stop the beat as well.
    CreateEffect([](PlayerHitScreenEffectController& e) { e.heartbeatStartDelay = 0.0f; });
    Fire();
    StepToBlackout();
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"HeartBeatSlow"});
}

TEST_F(PlayerHitEffectTest, AHeartbeatThatCannotPlayIsNotWaitedFor) {
    // Only the fast beat is registered. It must then play where the slow one was due, 1 s after
    // the blackout, with the missing sound reported as a warning.
    SoundEffectManager* manager = CreateSoundManager({{GameSoundContent::FastHeartbeatSoundId, 0.4f}});
    CreateEffect();
    Fire();
    StepToBlackout();
    StepSeconds(1.02f);
    EXPECT_EQ(PlayingClips(*manager), std::vector<std::string>{"HeartBeatFast"});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "SoundEffectManager has no sound with id 'HeartBeatSlow'."));
}

TEST_F(PlayerHitEffectTest, WithoutASoundManagerTheEffectStillRunsToItsEnd) {
    CreateEffect();
    Fire();
    // Long enough for the fade, which ends at about 1.23 s, and for the 1 s wait before the
    // heartbeat.
    StepSeconds(2.5f);
    EXPECT_EQ(events.Count(Started), 1);
    EXPECT_EQ(events.Count(Completed), 1);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(PlayerHitEffectTest, DeactivationCutsTheFadeOffWithoutCompletingIt) {
    SoundEffectManager* manager =
        CreateSoundManager({{GameSoundContent::SlowHeartbeatSoundId, 0.5f}, {GameSoundContent::FastHeartbeatSoundId, 0.4f}});
    CreateEffect();
    Fire();
    // Here the fade is under way and the heartbeat, due at about 1.03 s, has not begun, so
    // disabling must cancel both. Completed never follows, so whoever waits for the effect cannot
    // rely on that event alone.
    StepSeconds(0.5f);
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->IsPlaying());
    StepSeconds(3.0f);
    EXPECT_EQ(events.Count(Completed), 0);
    EXPECT_TRUE(PlayingClips(*manager).empty()) << "no heartbeat after the routine stopped";
    Fire();
    Step(3);
    // The log was not cleared, so the 1 is the first hit's blackout; the second shot added none.
    EXPECT_EQ(events.Count(Started), 1) << "no longer listening";
}

TEST_F(PlayerHitEffectTest, TheFadeCompletesEvenIfTheOverlayIsDestroyedMeanwhile) {
    CreateEffect();
    Fire();
    StepSeconds(0.3f);
    eng::Destroy(&Overlay()->GetGameObject());
    // This reaches 1.5 s after the shot, past the fade's end at about 1.23 s. The fade must keep
    // its time without an image to draw on.
    StepSeconds(1.2f);
    EXPECT_EQ(events.Count(Completed), 1) << "the shot flow waits for it";

    // The next hit makes a new overlay.
    events.Clear();
    Fire();
    StepToBlackout();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(OverlayShown());
}

// ---------------------------------------------------------------------------------------------
// The overlay

TEST_F(PlayerHitEffectTest, AMissingOverlayIsMadeAsAHiddenBlackLayerOverTheWholeScreen) {
    // No hit is fired before the checks, so the overlay has to be made on waking, not at the first
    // shot.
    CreateEffect();
    eng::Image* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetGameObject().GetName(), "PlayerHitBlackOverlay");
    EXPECT_EQ(overlay->GetTransform().GetParent(), &screen->GetTransform());
    EXPECT_EQ(screen->GetTransform().Children().back(), &overlay->GetTransform());
    auto* rect = overlay->GetGameObject().GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors at 0 and 1 with zero offsets stretch the overlay to its parent's edges, whatever the
    // size of the screen.
    EXPECT_EQ(rect->AnchorMin(), eng::Vec2(0.0f));
    EXPECT_EQ(rect->AnchorMax(), eng::Vec2(1.0f));
    EXPECT_EQ(rect->OffsetMin(), eng::Vec2(0.0f));
    EXPECT_EQ(rect->OffsetMax(), eng::Vec2(0.0f));
    EXPECT_EQ(overlay->GetTransform().LocalScale(), eng::Vec3(1.0f));
    EXPECT_EQ(overlay->Color(), eng::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(overlay->raycastTarget) << "never blocks a click";
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);

    Fire();
    StepToBlackout();
    EXPECT_EQ(overlay->Color(), eng::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(eng::FindAll<eng::Image>(true).size(), 1u) << "made once";
}

TEST_F(PlayerHitEffectTest, AnAuthoredOverlayIsFoundByNameAndKeepsItsColour) {
    // Built by hand because the authored overlay must exist before the controller wakes and looks
    // for one. The fixture's screen and effect are still set, so the helpers work as usual.
    screen = eng::CreateGameObject("HitScreen");
    screen->SetActive(false);
    screen->AddComponent<eng::Canvas>();
    // The extra layer puts the overlay two levels down, so a search of direct children alone would
    // miss it.
    eng::GameObject* layer = eng::CreateGameObject("Layer", &screen->GetTransform());
    eng::GameObject* authored = eng::CreateGameObject("PlayerHitBlackOverlay", &layer->GetTransform());
    auto* image = authored->AddComponent<eng::Image>();
    image->SetColor(eng::Vec4(0.3f, 0.0f, 0.0f, 1.0f));
    effect = screen->AddComponent<PlayerHitScreenEffectController>();
    screen->SetActive(true);

    EXPECT_EQ(Overlay(), image);
    // Waking changes only the alpha, from 1 to 0, and the blackout sets it back to 1; the red of
    // 0.3 is kept throughout.
    EXPECT_EQ(image->Color(), eng::Vec4(0.3f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(authored->ActiveSelf());
    Fire();
    StepToBlackout();
    EXPECT_EQ(image->Color(), eng::Vec4(0.3f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(eng::FindAll<eng::Image>(true).size(), 1u);
}

TEST_F(PlayerHitEffectTest, FindChildByNameSearchesTheRootAndEveryDescendant) {
    eng::GameObject* root = eng::CreateGameObject("Root");
    eng::GameObject* hidden = eng::CreateGameObject("Hidden", &root->GetTransform());
    hidden->SetActive(false);
    eng::GameObject* deep = eng::CreateGameObject("Deep", &hidden->GetTransform());
    // The root itself counts as a match, and inactive objects are searched too: Deep is found
    // below the inactive Hidden. A blank name or a null root gives null.
    EXPECT_EQ(PlayerHitScreenEffectController::FindChildByName(&root->GetTransform(), "Root"), &root->GetTransform());
    EXPECT_EQ(PlayerHitScreenEffectController::FindChildByName(&root->GetTransform(), "Deep"), &deep->GetTransform());
    EXPECT_EQ(PlayerHitScreenEffectController::FindChildByName(&root->GetTransform(), "Missing"), nullptr);
    EXPECT_EQ(PlayerHitScreenEffectController::FindChildByName(&root->GetTransform(), " "), nullptr);
    EXPECT_EQ(PlayerHitScreenEffectController::FindChildByName(nullptr, "Root"), nullptr);
}

TEST_F(PlayerHitEffectTest, BadSettingsAndAnOverlayOutsideACanvasAreReported) {
    eng::GameObject* go = eng::CreateGameObject("Effect");
    go->SetActive(false);
    auto* noCanvas = go->AddComponent<PlayerHitScreenEffectController>();
    noCanvas->recoverDuration = 0.0f;
    go->SetActive(true);
    // Both warnings are checked before a frame is stepped or a hit is played, so they must come
    // from waking.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "PlayerHitScreenEffectController on 'Effect': recoverDuration 0 is below 0.01; using 0.01."));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "PlayerHitScreenEffectController on 'Effect': the black overlay 'PlayerHitBlackOverlay' is not "
                             "under a canvas and will not be seen."));
    // Starts the effect directly, without a shot event. The default delay of at most two frames
    // plus a fade of 0.01 s fits within 0.1 s, whereas the usual 1.2 s fade would still be
    // running.
    noCanvas->PlayHitEffect();
    StepSeconds(0.1f);
    EXPECT_EQ(events.Count(Completed), 1) << "a fade of 0.01 s";
}
