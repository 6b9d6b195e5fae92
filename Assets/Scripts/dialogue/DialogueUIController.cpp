// The dialogue box: typing, sounds, advancing and the dialogue's lifecycle events.
#include "dialogue/DialogueUIController.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Random.h"
#include "core/Text.h"
#include "input/Input.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace {

std::uint64_t CurrentFrame() { return eng::Time::FrameCount(); }

}  // namespace

bool DialogueUIController::IsPunctuation(char32_t c) {
    switch (c) {
        case U'!': case U',': case U'.': case U':': case U';': case U'?':
        // These escapes are the full-width forms of the marks above, with U+3002 as the
        // ideographic full stop, so both kinds get the longer pause in TypeLine.
        case U'\uFF01': case U'\uFF0C': case U'\u3002': case U'\uFF1A': case U'\uFF1B': case U'\uFF1F':
            return true;
        default:
            return false;
    }
}

void DialogueUIController::Awake() {
    // Without an assigned root this object is its own root, which SetVisible hides through a
    // canvas group instead of deactivating it.
    if (!dialogueRoot) dialogueRoot = &GetGameObject();
    if (!dialogueCanvasGroup && dialogueRoot) dialogueCanvasGroup = dialogueRoot->GetComponent<eng::CanvasGroup>();
    if (!bodyText) bodyText = GetGameObject().GetComponentInChildren<eng::Text>(true);
    SetVisible(false);
    SetIndicatorVisible(false);
    RefreshPointerBlocker();
}

void DialogueUIController::Start() {
    if (playOnStart && !startingLines.empty()) Play(startingLines);
}

void DialogueUIController::OnEnable() {
    lineRequestedSubscription = GameEventBus::Subscribe(this, &DialogueUIController::HandleDialogueLineRequested);
    sequenceRequestedSubscription = GameEventBus::Subscribe(this, &DialogueUIController::HandleDialogueSequenceRequested);
}

// `playing` and the queue survive a disable. A line cut off while typing is shown whole by the
// next Advance.
void DialogueUIController::OnDisable() {
    lineRequestedSubscription.Dispose();
    sequenceRequestedSubscription.Dispose();
    StopTyping();
    StopAutoCompletion();
}

void DialogueUIController::HandleDialogueLineRequested(const DialogueLineRequestedEvent& e) {
    PlayLine(e.SpeakerName, e.Text, e.Source, e.CompleteWhenFullyRevealed, e.CompletionDelay);
}

void DialogueUIController::HandleDialogueSequenceRequested(const DialogueSequenceRequestedEvent& e) {
    Play(e.Lines, e.Source, e.CompleteWhenFullyRevealed, e.CompletionDelay);
}

void DialogueUIController::PlayLine(const std::string& speakerName, const std::string& text, eng::Ref<eng::Object> source,
                                    bool autoCompleteWhenFullyRevealed, float autoCompletionDelay) {
    Play({DialogueLine(speakerName, text)}, std::move(source), autoCompleteWhenFullyRevealed, autoCompletionDelay);
}

// Replaces whatever is playing, without a completion event for it. An empty list completes at once
// and does publish DialogueCompletedEvent, so a requester waiting for it is released. The fields
// are set before ShowNextLine, which publishes the source and index to handlers.
void DialogueUIController::Play(const std::vector<DialogueLine>& lines, eng::Ref<eng::Object> source,
                                bool autoCompleteWhenFullyRevealed, float autoCompletionDelay) {
    pendingLines.clear();
    StopAutoCompletion();
    currentSource = std::move(source);
    completeWhenFullyRevealed = autoCompleteWhenFullyRevealed;
    // ShowNextLine counts up before publishing, so the first line has index 0.
    currentLineIndex = -1;
    completionDelay = autoCompletionDelay > 0.0f ? autoCompletionDelay : 0.0f;
    pendingLines.assign(lines.begin(), lines.end());
    playing = !pendingLines.empty();
    playStartedFrame = CurrentFrame();
    SetVisible(playing);
    RefreshPointerBlocker();
    if (playing) {
        ShowNextLine();
    } else {
        SetTexts("", "");
        CompleteDialogue();
    }
}

// Needs at least one pending line; Play and Advance check this first.
void DialogueUIController::ShowNextLine() {
    currentLine = pendingLines.front();
    pendingLines.pop_front();
    ++currentLineIndex;
    StopTyping();
    StopAutoCompletion();
    SetVisible(true);
    SetIndicatorVisible(false);
    lineFullyRevealed = false;
    if (speakerText) {
        speakerText->SetText(currentLine.SpeakerName());
        speakerText->GetGameObject().SetActive(!eng::IsNullOrWhiteSpace(currentLine.SpeakerName()));
    }
    GameEventBus::Publish(DialogueLineStartedEvent(currentSource, currentLine, currentLineIndex));
    // A handler may have replaced or hidden this dialogue during the publish.
    if (!playing) return;
    // No routine is started while inactive: the line appears whole, and ScheduleAutoCompletion
    // starts nothing either.
    if (IsActiveAndEnabled()) {
        typewriterRoutine = StartRoutine(TypeLine(currentLine.Text()));
    } else {
        RevealWholeLine();
    }
}

// Takes the text by value, so the coroutine keeps its own copy while currentLine moves on. At 20
// characters per second and a punctuationDelay of 0.2, a letter waits 0.05 s and a comma 0.25 s.
eng::Routine DialogueUIController::TypeLine(std::string text) {
    if (!bodyText) {
        // There is nothing to type into, so the line counts as revealed, and Advance and auto
        // completion still work; the indicator stays hidden.
        lineFullyRevealed = true;
        ScheduleAutoCompletion();
        co_return;
    }
    bodyText->SetText("");
    if (!text.empty()) {
        const float baseDelay = 1.0f / std::max(1.0f, charactersPerSecond);
        int visibleCount = 0;
        for (std::size_t at = 0; at < text.size();) {
            // Moves `at` past the character, which may take several bytes, so the substring below
            // never ends inside one: a two-byte first letter takes it from 0 to 2.
            const char32_t c = eng::DecodeUtf8(text, at);
            if (bodyText) bodyText->SetText(std::string_view(text).substr(0, at));
            if (!eng::IsWhiteSpace(c) || playSoundForWhitespace) PlayCharacterSound(c, ++visibleCount);
            co_await Wait(baseDelay + (punctuationDelay > 0.0f && IsPunctuation(c) ? punctuationDelay : 0.0f));
        }
    }
    // Cleared, not stopped: this is the routine itself, at its end.
    typewriterRoutine.Clear();
    MarkFullyRevealed();
}

eng::Routine DialogueUIController::Wait(float seconds) {
    // A delay of zero still gives up one frame.
    if (seconds <= 0.0f) {
        co_await eng::NextFrame();
    } else if (useUnscaledTime) {
        co_await eng::WaitForSecondsRealtime(seconds);
    } else {
        co_await eng::WaitForSeconds(seconds);
    }
}

void DialogueUIController::MarkFullyRevealed() {
    lineFullyRevealed = true;
    SetIndicatorVisible(true);
    ScheduleAutoCompletion();
}

void DialogueUIController::RevealWholeLine() {
    // Stopped first, or the typewriter's next step would cut the text back to a prefix.
    StopTyping();
    if (bodyText) bodyText->SetText(currentLine.Text());
    MarkFullyRevealed();
}

// While a line is typing, an advance only reveals it. Two lines, each interrupted while typing,
// take four advances: reveal, next, reveal, complete.
void DialogueUIController::Advance() {
    if (!playing) return;
    if (!lineFullyRevealed) {
        RevealWholeLine();
    } else if (pendingLines.empty()) {
        CompleteDialogue();
    } else {
        ShowNextLine();
    }
}

// Applies to the last line only, as the queue must be empty; earlier lines wait for Advance.
void DialogueUIController::ScheduleAutoCompletion() {
    if (!completeWhenFullyRevealed || !pendingLines.empty() || !playing) return;
    StopAutoCompletion();
    if (!IsActiveAndEnabled()) return;
    autoCompleteRoutine = StartRoutine(AutoCompleteAfter(completionDelay));
}

eng::Routine DialogueUIController::AutoCompleteAfter(float delay) {
    if (delay > 0.0f) {
        if (useUnscaledTime) {
            co_await eng::WaitForSecondsRealtime(delay);
        } else {
            co_await eng::WaitForSeconds(delay);
        }
    }
    // Dropped before CompleteDialogue, whose StopAutoCompletion would otherwise be handed the very
    // routine that is running it.
    autoCompleteRoutine.Clear();
    if (playing && lineFullyRevealed && pendingLines.empty()) CompleteDialogue();
}

// Keeps a copy of the source, resets the state and publishes last, so a handler may start the next
// dialogue at once without having its state wiped here.
void DialogueUIController::CompleteDialogue() {
    const eng::Ref<eng::Object> source = currentSource;
    playing = false;
    currentLine = DialogueLine();
    currentSource = nullptr;
    currentLineIndex = -1;
    completeWhenFullyRevealed = false;
    completionDelay = 0.0f;
    StopAutoCompletion();
    SetIndicatorVisible(false);
    if (hideWhenComplete) SetVisible(false);
    RefreshPointerBlocker();
    GameEventBus::Publish(DialogueCompletedEvent(source));
}

// Ends the dialogue silently: unlike CompleteDialogue it publishes no DialogueCompletedEvent, so a
// listener waiting for one gets none.
void DialogueUIController::Hide() {
    pendingLines.clear();
    playing = false;
    currentSource = nullptr;
    completeWhenFullyRevealed = false;
    completionDelay = 0.0f;
    StopTyping();
    StopAutoCompletion();
    SetTexts("", "");
    SetIndicatorVisible(false);
    SetVisible(false);
    RefreshPointerBlocker();
}

void DialogueUIController::StopTyping() { StopRoutine(typewriterRoutine); }

void DialogueUIController::StopAutoCompletion() { StopRoutine(autoCompleteRoutine); }

void DialogueUIController::PlayCharacterSound(char32_t c, int visibleCount) {
    if (!playSoundForWhitespace && eng::IsWhiteSpace(c)) return;
    const int every = std::max(1, soundEveryVisibleCharacter);
    // The count starts at 1: with a step of 3, characters 1, 4 and 7 sound.
    if ((visibleCount - 1) % every != 0) return;
    if (!characterAudioClips.empty()) {
        PlayCharacterClip();
    } else if (!eng::IsNullOrWhiteSpace(characterSoundId)) {
        GameEventBus::Publish(SoundEffectRequestedEvent(characterSoundId, std::nullopt, characterSoundVolume));
    }
}

void DialogueUIController::PlayCharacterClip() {
    const int count = static_cast<int>(characterAudioClips.size());
    eng::AudioClip* clip = characterAudioClips[count == 1 ? 0 : static_cast<std::size_t>(eng::GameRandom().Range(0, count))].Get();
    eng::AudioSource* source = CharacterAudioSource();
    if (!clip || !source) return;
    // The range may be given in either order: (1.1, 0.9) still draws from 0.9 to 1.1.
    const float low = std::min(characterSoundPitchRange.x, characterSoundPitchRange.y);
    const float high = std::max(characterSoundPitchRange.x, characterSoundPitchRange.y);
    source->pitch = eng::Approximately(low, high) ? low : eng::GameRandom().Range(low, high);
    source->PlayOneShot(clip, characterSoundVolume);
}

eng::AudioSource* DialogueUIController::CharacterAudioSource() {
    if (characterAudioSource) return characterAudioSource.Get();
    eng::AudioSource* source = GetComponent<eng::AudioSource>();
    // Only a source added here gets these settings; one already on the object keeps its own.
    if (!source) {
        source = GetGameObject().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        source->spatialBlend = 0.0f;
    }
    characterAudioSource = source;
    return source;
}

void DialogueUIController::Update() {
    RefreshPointerBlocker();
    if (!playing || !AdvanceInputThisFrame()) return;
    // The press that opened the dialogue (answering the telephone) is not also its first advance.
    if (playStartedFrame == CurrentFrame()) return;
    // Set before Advance, because CompleteDialogue refreshes the blocker, which needs this frame
    // number to stay up.
    advancedFrame = CurrentFrame();
    Advance();
    RefreshPointerBlocker();
}

bool DialogueUIController::AdvanceInputThisFrame() const {
    if (advanceOnMouseClick && eng::Input::GetMouseButtonDown(0)) return true;
    return advanceKey != eng::KeyCode::None && eng::Input::GetKeyDown(advanceKey);
}

// Blocks while playing and for the rest of the frame of an advance. If a press in frame 200 ends
// the dialogue, the blocker stays up until the Update of frame 201, so that it still covers the
// closing press.
void DialogueUIController::RefreshPointerBlocker() {
    if (!pointerBlocker) return;
    const bool block = playing || advancedFrame == CurrentFrame();
    if (pointerBlocker->ActiveSelf() != block) pointerBlocker->SetActive(block);
}

void DialogueUIController::SetVisible(bool visible) {
    eng::GameObject* root = dialogueRoot.Get();
    if (!root) return;
    // Deactivating its own object would disable this controller, and OnDisable would end its
    // subscriptions and routines. So only a separate root is switched off; its own is hidden
    // through the canvas group.
    if (root != &GetGameObject()) {
        root->SetActive(visible);
        return;
    }
    if (!dialogueCanvasGroup) dialogueCanvasGroup = root->AddComponent<eng::CanvasGroup>();
    dialogueCanvasGroup->alpha = visible ? 1.0f : 0.0f;
    dialogueCanvasGroup->interactable = visible;
    dialogueCanvasGroup->blocksRaycasts = visible;
}

void DialogueUIController::SetIndicatorVisible(bool visible) {
    if (continueIndicator) continueIndicator->SetActive(visible);
}

void DialogueUIController::SetTexts(const std::string& speaker, const std::string& body) {
    if (speakerText) speakerText->SetText(speaker);
    if (bodyText) bodyText->SetText(body);
}
