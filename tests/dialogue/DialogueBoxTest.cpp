// The table scene's dialogue box: typing time, advancing, replacement and completion.
#include "TelephoneSceneTest.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "shotgun/ShotGunState.h"
#include "core/Text.h"
#include "ui/Text.h"

namespace {

// Drives the dialogue box from outside in the scene booted without the tutorial: requests go out
// over the event bus, and results are read back from the controller's own text, indicator and root
// objects. Each completion event adds its source to completedSources, so a test can check both who
// was answered and how often.
class DialogueBoxTest : public TelephoneSceneTest {
protected:
    DialogueBoxTest() : TelephoneSceneTest(false) {
        completedSubscription = GameEventBus::Subscribe<DialogueCompletedEvent>(
            [this](const DialogueCompletedEvent& e) { completedSources.push_back(e.Source.GetObject()); });
    }
    void Say(std::vector<DialogueLine> lines, eng::Object* source = nullptr, bool autoComplete = false, float delay = 0.0f) {
        GameEventBus::Publish(DialogueSequenceRequestedEvent(std::move(lines), source, autoComplete, delay));
    }
    static DialogueLine Line(const std::string& text) { return DialogueLine("Phone", text); }
    std::string Body() const { return dialogue->bodyText->GetText(); }
    bool IndicatorShown() const { return dialogue->continueIndicator->ActiveInHierarchy(); }
    bool BoxShown() const { return dialogue->dialogueRoot->ActiveInHierarchy(); }
    // Real seconds until `done`, stepping a millisecond at a time.
    double SecondsUntil(const std::function<bool()>& done) {
        // Millisecond steps keep the measuring error below the tolerances the tests allow. A
        // condition that never comes true ends the loop after 5000 steps, about five seconds,
        // which then fails the caller's time check instead of hanging.
        const double start = engine.GetTime().realTime;
        for (int i = 0; i < 5000 && !done(); ++i) engine.Step(0.001f);
        return engine.GetTime().realTime - start;
    }

    std::vector<eng::Object*> completedSources;
    // Declared after completedSources and so destroyed before it: the handler writes into that
    // vector.
    EventSubscription completedSubscription;
};

}  // namespace

TEST_F(DialogueBoxTest, AThreeCharacterLineEndingInAFullStopShowsItsIndicatorAfterThreeCharactersAndThePause) {
    ASSERT_FLOAT_EQ(dialogue->charactersPerSecond, 35.0f);
    ASSERT_FLOAT_EQ(dialogue->punctuationDelay, 0.08f);
    Say({Line("你好。")});
    // No step has run yet: the request is handled inside Publish, and the first character is typed
    // there.
    EXPECT_EQ(Body(), "你");
    EXPECT_TRUE(BoxShown());
    EXPECT_FALSE(IndicatorShown());
    const double seconds = SecondsUntil([this] { return IndicatorShown(); });
    // Three characters at 35 a second take about 0.0857 s, and the full stop adds 0.08 s, so the
    // indicator is due at about 0.1657 s. The first character costs a full interval although it
    // shows at once.
    EXPECT_NEAR(seconds, 3.0 / 35.0 + 0.08, 0.0015);
    EXPECT_EQ(Body(), "你好。");
    // Other marks add no pause: the ideographic comma and the ellipsis type like letters.
    Say({Line("你、…")});
    EXPECT_NEAR(SecondsUntil([this] { return IndicatorShown(); }), 3.0 / 35.0, 0.0015);
}

TEST_F(DialogueBoxTest, APressWhileTypingRevealsTheLineAndTheNextPressGoesOn) {
    struct Case {
        const char* name;
        bool click;
    };
    for (const Case& c : {Case{"space", false}, Case{"click", true}}) {
        SCOPED_TRACE(c.name);
        Say({Line("第一行的文字比较长"), Line("第二行")});
        // Nine characters need about 0.26 s, so one frame leaves the line still typing and the
        // first press has something to reveal.
        Step();
        ASSERT_FALSE(dialogue->IsLineFullyRevealed());
        auto press = [&] { c.click ? Click() : PressSpace(); };
        press();
        EXPECT_TRUE(dialogue->IsLineFullyRevealed());
        EXPECT_TRUE(IndicatorShown());
        EXPECT_EQ(Body(), "第一行的文字比较长");
        EXPECT_EQ(dialogue->CurrentLineIndex(), 0);
        press();
        EXPECT_EQ(dialogue->CurrentLineIndex(), 1);
        EXPECT_FALSE(IndicatorShown());
        // The first of these two presses reveals the second line, the other closes the box, as
        // this request does not complete by itself.
        press();
        press();
        EXPECT_FALSE(dialogue->IsPlaying());
        EXPECT_FALSE(BoxShown());
    }
}

TEST_F(DialogueBoxTest, ThePressesThatAdvanceNeverReachTheObjectBehindTheBox) {
    StartGame();
    // The player must be free to act and the pointer on the gun; otherwise a count of zero would
    // prove nothing about the box holding the clicks back.
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    const eng::GameObject& gun = eng::FindFirst<ShotGunState>()->GetGameObject();
    PointAt(gun.GetTransform().Position());
    Say({Line("一"), Line("二")});
    int focusStarts = 0;
    EventSubscription focus = GameEventBus::Subscribe<ObjectFocusStartedEvent>([&focusStarts](const ObjectFocusStartedEvent&) { ++focusStarts; });
    ASSERT_TRUE(RunUntil([this] { return dialogue->IsLineFullyRevealed(); }));
    Click();  // the second line
    ASSERT_TRUE(RunUntil([this] { return dialogue->IsLineFullyRevealed(); }));
    Click();  // the end of the dialogue
    EXPECT_FALSE(dialogue->IsPlaying());
    // A few spare frames, so that a click taking effect late would still be counted.
    Step(3);
    EXPECT_EQ(focusStarts, 0);
    // Once the box is gone the same click picks the gun up.
    Click();
    Step();
    EXPECT_EQ(focusStarts, 1);
}

TEST_F(DialogueBoxTest, AnEmptyRequestCompletesAtOnceForItsSourceAndLeavesTheBoxHidden) {
    eng::GameObject* source = eng::CreateGameObject("Asker");
    Say({}, source);
    // Checked without a step in between: the completion is published while the request itself is
    // being handled.
    EXPECT_EQ(completedSources, std::vector<eng::Object*>{source});
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(dialogue->IsPlaying());
}

TEST_F(DialogueBoxTest, ABlankSpeakerHidesTheSpeakerLabel) {
    Say({DialogueLine(" \t", "一")});
    // A space and a tab count as blank. ActiveSelf looks at the label's own switch, so a hidden
    // parent could not make this pass.
    EXPECT_FALSE(dialogue->speakerText->GetGameObject().ActiveSelf());
    Say({Line("二")});
    EXPECT_TRUE(dialogue->speakerText->GetGameObject().ActiveSelf());
    EXPECT_EQ(dialogue->speakerText->GetText(), "Phone");
}

TEST_F(DialogueBoxTest, WithAutoCompletionThreeLinesNeedTwoPressesAndTheLastEndsByItself) {
    eng::GameObject* source = eng::CreateGameObject("Asker");
    Say({Line("一"), Line("二"), Line("三")}, source, true, 0.5f);
    for (int line = 0; line < 2; ++line) {
        ASSERT_TRUE(RunUntil([this] { return dialogue->IsLineFullyRevealed(); }));
        StepSeconds(2.0f);  // an earlier line waits for the player however long it takes
        EXPECT_EQ(dialogue->CurrentLineIndex(), line);
        PressSpace();
    }
    ASSERT_TRUE(RunUntil([this] { return dialogue->IsLineFullyRevealed(); }));
    const double seconds = SecondsUntil([this] { return !dialogue->IsPlaying(); });
    // The half second runs from the full reveal of the last line, so the clock starts only after
    // RunUntil has seen it.
    EXPECT_NEAR(seconds, 0.5, 0.002);
    EXPECT_EQ(completedSources, std::vector<eng::Object*>{source});
}

TEST_F(DialogueBoxTest, ANewRequestReplacesTheDialogueWithoutCompletingIt) {
    eng::GameObject* first = eng::CreateGameObject("First");
    eng::GameObject* second = eng::CreateGameObject("Second");
    Say({Line("第一段"), Line("还有")}, first);
    Step(3);
    Say({Line("第二段")}, second, true, 0.1f);
    EXPECT_EQ(dialogue->CurrentLineIndex(), 0);
    // The new request has a single line. Had it been appended to the old one, lines would still be
    // waiting here.
    EXPECT_EQ(dialogue->PendingLineCount(), 0u);
    ASSERT_TRUE(RunUntil([this] { return !dialogue->IsPlaying(); }, 5.0f));
    // Only the second source is reported; the first one's dialogue is dropped without a completion
    // event.
    EXPECT_EQ(completedSources, std::vector<eng::Object*>{second});
}

TEST_F(DialogueBoxTest, EveryNthVisibleCharacterAsksForItsBlip) {
    std::vector<int> blipsAt;
    EventSubscription started = GameEventBus::Subscribe<SoundEffectRequestedEvent>([&](const SoundEffectRequestedEvent& e) {
        // The body is measured while the sound event is being handled, so the character that asks
        // for the blip must already be in the text.
        if (e.SoundId == dialogue->characterSoundId) blipsAt.push_back(static_cast<int>(eng::Utf16Length(dialogue->bodyText->GetText())));
    });
    struct Case {
        int every;
        const char* text;
        std::vector<int> expected;  // lengths of the typed prefix at each blip
    };
    // The first visible character blips, then every Nth after it. In the last case the visible
    // characters end prefixes of length 1, 3, 5 and 7, and taking every second one leaves 1 and 5.
    const Case cases[] = {
        {1, "一二 三", {1, 2, 4}},                   // white space is silent and does not count
        {3, "一二三四五六七八", {1, 4, 7}},
        {2, "一 二 三 四", {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        blipsAt.clear();
        // Set before the request, because the first character and its blip come during Say.
        dialogue->soundEveryVisibleCharacter = c.every;
        Say({Line(c.text)});
        ASSERT_TRUE(RunUntil([this] { return dialogue->IsLineFullyRevealed(); }, 5.0f));
        EXPECT_EQ(blipsAt, c.expected);
    }
}
