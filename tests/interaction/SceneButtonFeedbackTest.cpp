/*
 * Tests the feedback of two kinds of button: SceneButtonFeedback, which dips an object and plays a
 * sound on a scene click, and UIButtonHoverOutline, which shows an outline under the pointer.
 * Scene clicks are published on the event bus, time advances in fixed steps, and the height is
 * compared with a curve computed separately in ExpectedY. Sounds are read back from the headless
 * audio backend. The parameterised suite settles which hits belong to a button, and the hover
 * tests hand pointer positions straight to the event system.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "interaction/SceneButtonFeedback.h"
#include "sound/SoundEffectManager.h"
#include "interaction/UIButtonHoverOutline.h"
#include "audio/AudioMixer.h"
#include "audio/HeadlessAudioBackend.h"
#include "core/Engine.h"
#include "tween/Ease.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/RectTransform.h"

namespace {

using eng::Vec3;

// A refresh button standing on the table at rest height 0.5, with a cap child and a base child,
// and a sound manager that knows the "Click" sound.
class SceneButtonFeedbackTest : public EngineTest {
protected:
    // At this step the two phases of the dip end on whole frames: 0.06 s on frame 6 and 0.18 s on
    // frame 18.
    static constexpr float Dt = 0.01f;
    static constexpr float RestY = 0.5f;
    static inline const Vec3 ButtonPosition{1.0f, RestY, 2.0f};

    SceneButtonFeedbackTest() {
        button = eng::CreateGameObject("RefreshButton");
        button->GetTransform().SetPosition(ButtonPosition);
        cap = eng::CreateGameObject("Cap", &button->GetTransform());
    }

    // Adds the component while the button is inactive and runs configure before switching it on,
    // so the settings are in place when the component first becomes active. The template parameter
    // accepts any callable, including lambdas with captures.
    template <class Configure>
    SceneButtonFeedback* CreateFeedback(Configure configure) {
        button->SetActive(false);
        auto* feedback = button->AddComponent<SceneButtonFeedback>();
        configure(*feedback);
        button->SetActive(true);
        return feedback;
    }
    SceneButtonFeedback* CreateFeedback() {
        return CreateFeedback([](SceneButtonFeedback&) {});
    }
    void CreateManager() {
        eng::GameObject* go = eng::CreateGameObject("SoundEffectManager");
        // Inactive until the sound list is filled, so the manager does not become active with an
        // empty list.
        go->SetActive(false);
        auto* manager = go->AddComponent<SoundEffectManager>();
        SoundEffectManager::SoundEffect click;
        click.id = "Click";
        click.clips.emplace_back(MakeClip("click"));
        manager->sounds.push_back(click);
        go->SetActive(true);
    }
    eng::AudioClip* MakeClip(const std::string& name) {
        return engine.Adopt(eng::AudioClip::Create(name, 1, 1000, std::vector<float>(100, 0.5f)));
    }
    struct Voice {
        std::string clip;
        float gain;
        float spatialBlend;
        Vec3 position;
    };
    static std::vector<Voice> Voices() {
        // The cast is unchecked and holds only while the mixer runs on the headless backend.
        auto& backend = static_cast<eng::HeadlessAudioBackend&>(eng::AudioMixer::Get().Backend());
        std::vector<std::pair<std::uint32_t, Voice>> byId;
        for (const auto& [id, v] : backend.Voices())
            byId.push_back({id, {v.clip->GetName(), v.params.gain, v.params.spatialBlend, v.params.position}});
        // Sorting by id makes the result independent of the order in which the backend stores its
        // voices. The test that compares voices one by one needs ids that rise in the order the
        // sounds were started. A comparator is required because Voice has no ordering of its own.
        std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Voice> voices;
        for (auto& entry : byId) voices.push_back(entry.second);
        return voices;
    }

    static void ClickOn(eng::Transform* hit, eng::Object* owner = nullptr) {
        GameEventBus::Publish(SceneInteractableClickedEvent(hit, owner));
    }
    // Local height equals world height only while the button has no parent, which is the case in
    // the tests that read it.
    float Y() const { return button->GetTransform().LocalPosition().y; }

    eng::GameObject* button;
    eng::GameObject* cap;
};

// Where the dip puts the button t seconds after the click, with the default settings.
float ExpectedY(float t) {
    // Going down takes 0.06 s. Halfway, at t = 0.03, the quadratic ease gives 0.75, so the height
    // is 0.5 - 0.04 * 0.75 = 0.47.
    if (t <= 0.06f) return 0.5f - 0.04f * eng::EaseValue(eng::Ease::OutQuad, t / 0.06f);
    // Coming up takes 0.12 s from the lowest point, 0.46. The ease passes 1 before it settles,
    // which lifts the button above 0.5 for a moment.
    if (t <= 0.18f) return 0.46f + 0.04f * eng::EaseValue(eng::Ease::OutBack, (t - 0.06f) / 0.12f);
    return 0.5f;
}

}  // namespace

TEST_F(SceneButtonFeedbackTest, AClickDipsFourCentimetresAndSpringsBackWithAnOvershoot) {
    SceneButtonFeedback* feedback = CreateFeedback();
    ClickOn(&button->GetTransform());
    float highest = RestY;
    // Runs past the end at frame 18, so the remaining frames show that the button stays at rest.
    for (int frame = 1; frame <= 25; ++frame) {
        engine.Step(Dt);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Y(), ExpectedY(frame * Dt), 1e-5f);
        highest = std::max(highest, Y());
        EXPECT_EQ(feedback->IsAnimating(), frame < 18);
    }
    // With the usual back ease the overshoot is about a tenth of the 0.04 travel, roughly 0.004,
    // so this bound leaves a little room.
    EXPECT_GT(highest, RestY + 0.003f);  // the back ease's overshoot
    // Compared exactly: the end of the dip must restore the stored height and leave no rounding
    // remainder, or repeated clicks could make the button drift.
    EXPECT_EQ(Y(), RestY);
    ExpectVecNear(button->GetTransform().Position(), ButtonPosition);
}

TEST_F(SceneButtonFeedbackTest, TheDipRunsOnGameTime) {
    CreateFeedback();
    eng::Time::SetTimeScale(0.5f);
    ClickOn(&button->GetTransform());
    // 12 steps of 0.01 s at half speed make 0.06 s, the lowest point. On unscaled time 0.12 s
    // would have passed and the button would already be a little above its rest height.
    engine.StepFrames(12, Dt);  // 0.06 s of game time
    EXPECT_NEAR(Y(), 0.46f, 1e-5f);
}

TEST_F(SceneButtonFeedbackTest, ASecondClickRestartsFromTheRestPosition) {
    CreateFeedback();
    ClickOn(&button->GetTransform());
    // After 0.05 s the button is at about 0.461, close to the bottom, when the second click
    // arrives.
    engine.StepFrames(5, Dt);
    ClickOn(&button->GetTransform());
    EXPECT_EQ(Y(), RestY);  // back at rest at once
    float lowest = RestY;
    for (int frame = 1; frame <= 25; ++frame) {
        engine.Step(Dt);
        lowest = std::min(lowest, Y());
        EXPECT_NEAR(Y(), ExpectedY(frame * Dt), 1e-5f) << frame;
    }
    // Taking the height at the second click as the new rest position would bring the lowest point
    // down to about 0.421.
    EXPECT_NEAR(lowest, RestY - 0.04f, 1e-5f);  // not stacked
}

namespace {

struct MatchCase {
    // Becomes part of the generated test name, so it must be unique in the list and consist only
    // of letters, digits and underscores.
    const char* name;
    const char* hit;    // "Cap", "RefreshButton", "Table" (its parent), "Lamp" (unrelated), "Lever" (the animated target), "LeverKnob" or none
    const char* owner;  // the same names, or none
    bool matchChildHits;
    bool dips;
};

class SceneButtonMatchTest : public SceneButtonFeedbackTest, public ::testing::WithParamInterface<MatchCase> {};

}  // namespace

TEST_P(SceneButtonMatchTest, AClickIsTheButtonsWhenItLandsOnItOrItsRelatives) {
    const MatchCase& c = GetParam();
    eng::GameObject* table = eng::CreateGameObject("Table");
    button->GetTransform().SetParent(&table->GetTransform());
    eng::CreateGameObject("Lamp");
    // The lever stands outside the button's hierarchy, so a hit on it or on its knob can match
    // only through animatedTarget.
    eng::GameObject* lever = eng::CreateGameObject("Lever");
    eng::CreateGameObject("LeverKnob", &lever->GetTransform());
    SceneButtonFeedback* feedback = CreateFeedback([&](SceneButtonFeedback& f) {
        f.matchChildHits = c.matchChildHits;
        f.animatedTarget = &lever->GetTransform();
    });
    // A case without a hit or an owner passes a null name, which must become a null object and not
    // a lookup.
    auto find = [this](const char* name) -> eng::GameObject* { return name ? engine.FindObject(name) : nullptr; };
    eng::GameObject* hit = find(c.hit);
    ClickOn(hit ? &hit->GetTransform() : nullptr, find(c.owner));
    EXPECT_EQ(feedback->IsAnimating(), c.dips);
}

// An exact hit on the button or on the animated target counts even with matchChildHits off; the
// flag widens this to objects below them and to the button's parent. The owner is judged as well
// as the hit: a click on the lamp alone is ignored, but the same click with the button as owner
// makes it dip.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SceneButtonMatchTest,
    ::testing::Values(MatchCase{"Itself", "RefreshButton", nullptr, false, true},
                      MatchCase{"AnimatedTarget", "Lever", nullptr, false, true},
                      MatchCase{"ChildWithMatching", "Cap", nullptr, true, true},
                      MatchCase{"ChildWithoutMatching", "Cap", nullptr, false, false},
                      MatchCase{"ParentWithMatching", "Table", nullptr, true, true},
                      MatchCase{"ParentWithoutMatching", "Table", nullptr, false, false},
                      MatchCase{"BelowAnimatedTarget", "LeverKnob", nullptr, true, true},
                      MatchCase{"Unrelated", "Lamp", nullptr, true, false},
                      MatchCase{"OwnerOnTheButton", "Lamp", "RefreshButton", false, true},
                      MatchCase{"OwnerBelowWithoutMatching", "Lamp", "Cap", false, false},
                      MatchCase{"OwnerBelowWithMatching", nullptr, "Cap", true, true},
                      MatchCase{"Nothing", nullptr, nullptr, true, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(SceneButtonFeedbackTest, WithoutSceneClicksTheButtonOnlyDipsWhenAsked) {
    // The setting affects only the reaction to scene clicks; a direct PlayAnimation call still
    // works.
    SceneButtonFeedback* feedback = CreateFeedback([](SceneButtonFeedback& f) { f.playOnSceneInteract = false; });
    ClickOn(&button->GetTransform());
    EXPECT_FALSE(feedback->IsAnimating());
    feedback->PlayAnimation();
    EXPECT_TRUE(feedback->IsAnimating());
}

TEST_F(SceneButtonFeedbackTest, AClipWinsOverTheSoundIdAndPlaysAtTheButtonOrPlain) {
    CreateManager();
    SceneButtonFeedback* feedback = CreateFeedback([this](SceneButtonFeedback& f) {
        f.soundId = "Click";
        f.clip = MakeClip("clunk");
        f.volumeScale = 0.5f;
    });
    // Five calls give four voices: the clip at the button, the clip plain, the id plain, the id at
    // the button, and then silence. No frame runs in between, so the earlier voices are still
    // there to be counted.
    feedback->PlaySound();
    feedback->playAtButtonPosition = false;
    feedback->PlaySound();
    feedback->clip = nullptr;
    feedback->PlaySound();
    feedback->playAtButtonPosition = true;
    feedback->PlaySound();
    // An id made only of spaces counts as no sound, and this must not be reported as a warning
    // either.
    feedback->soundId = "  ";
    feedback->PlaySound();  // neither: silence

    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 4u);
    const char* clips[] = {"clunk", "clunk", "click", "click"};
    const bool spatial[] = {true, false, false, true};
    for (std::size_t i = 0; i < voices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(voices[i].clip, clips[i]);
        // volumeScale has to reach the voice on both paths, through the clip and through the
        // manager's sound.
        EXPECT_FLOAT_EQ(voices[i].gain, 0.5f);
        EXPECT_EQ(voices[i].spatialBlend, spatial[i] ? 1.0f : 0.0f);
        if (spatial[i]) ExpectVecNear(voices[i].position, ButtonPosition);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(SceneButtonFeedbackTest, WithoutASoundManagerTheDipStillPlaysAndAWarningSaysWhy) {
    SceneButtonFeedback* feedback = CreateFeedback([](SceneButtonFeedback& f) { f.soundId = "Click"; });
    ClickOn(&button->GetTransform());
    EXPECT_TRUE(feedback->IsAnimating());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "Cannot play scene button sound because no SoundEffectManager exists in the scene."));
    // The warning names the button as its context, so the log shows which object lacks its sound.
    EXPECT_EQ(log.Entries().back().context, "RefreshButton");
}

TEST_F(SceneButtonFeedbackTest, WithoutAnAnimatedTargetTheSoundStillPlays) {
    CreateManager();
    eng::GameObject* lever = eng::CreateGameObject("Lever");
    SceneButtonFeedback* feedback = CreateFeedback([&](SceneButtonFeedback& f) {
        f.animatedTarget = &lever->GetTransform();
        f.soundId = "Click";
    });
    // The target is destroyed after the component has started, so the reference goes dead during
    // play. The click still matches the button, but nothing may be animated in the target's place.
    engine.DestroyImmediate(lever);
    ClickOn(&button->GetTransform());
    EXPECT_FALSE(feedback->IsAnimating());
    EXPECT_EQ(Voices().size(), 1u);
}

TEST_F(SceneButtonFeedbackTest, DeactivationMidDipPutsTheButtonBackAtRest) {
    SceneButtonFeedback* feedback = CreateFeedback();
    ClickOn(&button->GetTransform());
    engine.StepFrames(4, Dt);
    // Makes sure the dip is under way; otherwise the check for the rest height below would prove
    // nothing.
    ASSERT_LT(Y(), RestY);
    feedback->SetEnabled(false);
    EXPECT_EQ(Y(), RestY);
    EXPECT_FALSE(feedback->IsAnimating());
    ClickOn(&button->GetTransform());  // no longer listening
    EXPECT_FALSE(feedback->IsAnimating());
}

namespace {

// A button on an overlay canvas, in the middle of the screen, with its outline; the event system
// is fed the pointer directly.
class UIButtonHoverOutlineTest : public EngineTest {
protected:
    // Adds neither an outline nor the hover component, since the tests differ in where the outline
    // sits and in when the component becomes active.
    UIButtonHoverOutlineTest() {
        events = eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
        auto* canvas = eng::CreateGameObject("Canvas")->AddComponent<eng::Canvas>();
        button = eng::CreateGameObject("BuyButton", &canvas->GetTransform());
        button->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(300.0f, 100.0f));
        button->AddComponent<eng::Image>();
    }
    // Process runs at once, so enter and leave take effect without stepping a frame.
    void PointerAt(eng::Vec2 position) {
        eng::PointerInput pointer;
        pointer.position = position;
        events->Process(pointer);
    }
    // The button is 300 by 100 around this point, so it covers 810 to 1110 across and 490 to 590
    // in height; Corner lies well outside.
    static inline const eng::Vec2 Centre{960.0f, 540.0f};
    static inline const eng::Vec2 Corner{10.0f, 10.0f};

    eng::EventSystem* events;
    eng::GameObject* button;
};

}  // namespace

TEST_F(UIButtonHoverOutlineTest, TheOutlineShowsOnlyWhileThePointerIsOverTheButton) {
    auto* outline = button->AddComponent<eng::Outline>();
    button->AddComponent<UIButtonHoverOutline>();
    EXPECT_FALSE(outline->IsEnabled());
    PointerAt(Centre);
    EXPECT_TRUE(outline->IsEnabled());
    PointerAt(Corner);
    EXPECT_FALSE(outline->IsEnabled());
    PointerAt(Centre);
    // The pointer never leaves the button here, so the outline has to be switched off by the
    // deactivation itself.
    button->SetActive(false);
    EXPECT_FALSE(outline->IsEnabled());
}

TEST_F(UIButtonHoverOutlineTest, TheOutlineMayLiveBelowAndMayStartShown) {
    eng::GameObject* frame = eng::CreateGameObject("Frame", &button->GetTransform());
    // With the frame inactive, the outline is found only if the search takes in inactive children.
    frame->SetActive(false);
    auto* outline = frame->AddComponent<eng::Outline>();
    // hideOutlineOnAwake must be set before the component wakes, so the button is inactive while
    // it is added.
    button->SetActive(false);
    auto* hover = button->AddComponent<UIButtonHoverOutline>();
    hover->hideOutlineOnAwake = false;
    button->SetActive(true);
    EXPECT_EQ(hover->outline.Get(), outline);
    EXPECT_TRUE(outline->IsEnabled());
    PointerAt(Corner);
    PointerAt(Centre);
    PointerAt(Corner);
    // Leaving the button hides the outline even though it started shown; the initial state is not
    // restored.
    EXPECT_FALSE(outline->IsEnabled());
}

TEST_F(UIButtonHoverOutlineTest, WithoutAnOutlineNothingBreaks) {
    button->AddComponent<UIButtonHoverOutline>();
    PointerAt(Centre);
    PointerAt(Corner);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}
