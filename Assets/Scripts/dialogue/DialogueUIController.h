#pragma once
// The on-screen dialogue box: a speaker name and a line typed out character by character, with a
// blip per character, pauses after punctuation, a continue indicator, and advance by click or key.
#include <deque>
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "input/InputBackend.h"
#include "ui/PointerEvents.h"

namespace eng {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace eng

// Plays a queue of lines asked for on the bus and reports each line's start and the end of the
// dialogue. A new request replaces what plays, without a completion for the replaced one.
//
// It is also a click handler for the UI layer, so that `pointerBlocker` (a screen-covering area
// under it) takes every press while a dialogue is on: the press that advances reaches neither the
// picker nor a button behind the box.
class DialogueUIController : public eng::ComponentBase<DialogueUIController>, public eng::IPointerClickHandler {
public:
    // Authored settings.
    eng::Ref<eng::GameObject> dialogueRoot;         // the own object when empty
    eng::Ref<eng::CanvasGroup> dialogueCanvasGroup; // used when the root is the own object
    eng::Ref<eng::Text> speakerText;
    eng::Ref<eng::Text> bodyText;  // the first text under this object when empty
    eng::Ref<eng::GameObject> continueIndicator;
    std::vector<DialogueLine> startingLines;
    bool playOnStart = false;
    bool hideWhenComplete = true;
    float charactersPerSecond = 35.0f;
    float punctuationDelay = 0.08f;
    bool useUnscaledTime = true;
    bool advanceOnMouseClick = true;
    eng::KeyCode advanceKey = eng::KeyCode::Space;  // KeyCode::None: no key
    std::string characterSoundId;
    std::vector<eng::Ref<eng::AudioClip>> characterAudioClips;
    float characterSoundVolume = 1.0f;
    eng::Vec2 characterSoundPitchRange{1.0f, 1.0f};
    int soundEveryVisibleCharacter = 1;
    bool playSoundForWhitespace = false;
    // Active while a dialogue is on and through the frame of the press that ended it; it must be
    // a descendant of this object.
    eng::Ref<eng::GameObject> pointerBlocker;

    void Play(const std::vector<DialogueLine>& lines, eng::Ref<eng::Object> source = nullptr,
              bool autoCompleteWhenFullyRevealed = false, float autoCompletionDelay = 0.0f);
    void PlayLine(const std::string& speakerName, const std::string& text, eng::Ref<eng::Object> source = nullptr,
                  bool autoCompleteWhenFullyRevealed = false, float autoCompletionDelay = 0.0f);
    // The first press while typing reveals the whole line; the next one goes on.
    void Advance();
    // Aborts silently: no completion is published.
    void Hide();

    bool IsPlaying() const { return playing; }
    bool IsLineFullyRevealed() const { return lineFullyRevealed; }
    int CurrentLineIndex() const { return currentLineIndex; }
    const DialogueLine& CurrentLine() const { return currentLine; }
    std::size_t PendingLineCount() const { return pendingLines.size(); }

    void HandleDialogueLineRequested(const DialogueLineRequestedEvent& e);
    void HandleDialogueSequenceRequested(const DialogueSequenceRequestedEvent& e);
    // Presses are read from the frame's input in Update; the handler only marks the area as one
    // that takes them.
    void OnPointerClick(const eng::PointerEventData&) override {}

    // The extra pause after a character: the twelve ASCII and full-width stops.
    static bool IsPunctuation(char32_t c);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetVisible(bool visible);
    void SetIndicatorVisible(bool visible);
    void SetTexts(const std::string& speaker, const std::string& body);
    void ShowNextLine();
    void RevealWholeLine();
    void MarkFullyRevealed();
    void CompleteDialogue();
    void StopTyping();
    void StopAutoCompletion();
    void ScheduleAutoCompletion();
    void PlayCharacterSound(char32_t c, int visibleCount);
    void PlayCharacterClip();
    eng::AudioSource* CharacterAudioSource();
    bool AdvanceInputThisFrame() const;
    void RefreshPointerBlocker();
    eng::Routine TypeLine(std::string text);
    eng::Routine AutoCompleteAfter(float delay);
    eng::Routine Wait(float seconds);

    std::deque<DialogueLine> pendingLines;
    EventSubscription lineRequestedSubscription;
    EventSubscription sequenceRequestedSubscription;
    eng::RoutineHandle typewriterRoutine;
    eng::RoutineHandle autoCompleteRoutine;
    eng::Ref<eng::AudioSource> characterAudioSource;
    DialogueLine currentLine;
    eng::Ref<eng::Object> currentSource;
    int currentLineIndex = -1;
    bool completeWhenFullyRevealed = false;
    float completionDelay = 0.0f;
    bool lineFullyRevealed = false;
    bool playing = false;
    // The press that started a dialogue (picking up the telephone) must not also advance it, and
    // the press that ended one must not reach what lies behind the box.
    std::uint64_t playStartedFrame = ~std::uint64_t{0};
    std::uint64_t advancedFrame = ~std::uint64_t{0};
};
