/*
 * Declares what is said through the dialogue box and why the telephone rang. A request carries one
 * line or a whole sequence, a started record carries the line and its index, and completion is
 * announced separately. The Source reference runs through the dialogue box records, so a listener
 * can match a completion to its own request.
 */
#pragma once
// Records of the dialogue box and the telephone, with the dialogue line they carry.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bus/GameRecord.h"
#include "core/Object.h"

// A forward declaration is enough to name the type in the phone's completion record.
class PhoneFocusDialogue;

// Why the telephone rang (owned by PhoneFocusDialogue). There is no 0.
enum class PhoneResponseId : std::int32_t {
    Default = 1,
    PlayerHealthTooHighForRoguelikeButton = 2,
    RoguelikeButtonAlreadyUsedThisLevel = 3,
    PlayerFirstReachedLowHealth = 4,
    PlayerSelectedRoguelikeReward = 5,
};

const char* ToString(PhoneResponseId value);

// One line of authored dialogue.
class DialogueLine {
public:
    std::string speakerName;
    std::string text;

    DialogueLine() = default;
    DialogueLine(std::string speaker, std::string lineText) : speakerName(std::move(speaker)), text(std::move(lineText)) {}
    const std::string& SpeakerName() const { return speakerName; }
    const std::string& Text() const { return text; }
    // Reports both fields under the names a RecordVisitor sees; a new field has to be added here
    // too.
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "SpeakerName", speakerName);
        VisitField(v, "Text", text);
    }
};

GAME_EVENT(DialogueLineRequestedEvent,
           (std::string, SpeakerName),
           (std::string, Text),
           (eng::Ref<eng::Object>, Source, nullptr),
           (bool, CompleteWhenFullyRevealed, false),
           (float, CompletionDelay, 0.0f));

// Takes the same options as the single line, with a list in place of speaker and text.
GAME_EVENT(DialogueSequenceRequestedEvent,
           (std::vector<DialogueLine>, Lines),
           (eng::Ref<eng::Object>, Source, nullptr),
           (bool, CompleteWhenFullyRevealed, false),
           (float, CompletionDelay, 0.0f));

GAME_EVENT(DialogueLineStartedEvent,
           (eng::Ref<eng::Object>, Source),
           (DialogueLine, Line),
           (int, LineIndex));

GAME_EVENT(DialogueCompletedEvent, (eng::Ref<eng::Object>, Source));

GAME_EVENT(PhoneDialogueCompletedEvent,
           (eng::Ref<PhoneFocusDialogue>, Phone),
           (PhoneResponseId, ResponseId),
           (eng::Ref<eng::Object>, DialogueSource));
