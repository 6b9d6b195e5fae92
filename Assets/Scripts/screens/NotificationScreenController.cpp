/*
 * Turns health events into rows of heart icons and switches the same screen between those panels
 * and messages. A health event goes through HandleCharacterHealthChanged to one HealthIconUi,
 * which looks up its missing parts, writes the texts and adds or removes hearts until their number
 * equals the current health. Show, ShowRegular, Clear and ShowVictory first end a running victory
 * reveal, because the reveal empties labels whose texts are the only source of the victory lines.
 * The reveal is a routine on this component, and victoryMessageRoutine tells the other methods
 * whether those labels need restoring.
 */
#include "screens/NotificationScreenController.h"

#include <algorithm>
#include <utility>

#include "core/Engine.h"
#include "core/Format.h"
#include "core/Text.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using HealthIconUi = NotificationScreenController::HealthIconUi;

// A null root gives null, so lookups can be chained without testing whether the panel was found.
eng::GameObject* FindByName(eng::Transform* root, const std::string& name) {
    return root ? root->GetGameObject().FindChild(name) : nullptr;
}

// Searches the whole scene rather than one root. A blank name finds nothing, so a panel with no
// alternate name skips that search.
eng::GameObject* FindActiveByName(const std::string& name) {
    return eng::IsNullOrWhiteSpace(name) ? nullptr : eng::Engine::Current().FindObject(name);
}

eng::Text* TextOn(eng::GameObject* object) { return object ? object->GetComponent<eng::Text>() : nullptr; }

void SetObjectActive(eng::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

}  // namespace

// --- one health panel ---

HealthIconUi::HealthIconUi(std::string infoRootName, std::string alternateInfoRootName, bool removeLostIconsFromStart)
    : infoRootName(std::move(infoRootName)),
      alternateInfoRootName(std::move(alternateInfoRootName)),
      removeLostIconsFromStart(removeLostIconsFromStart) {}

// Runs at every health update but fills only references that are still unset, so parts that appear
// late are picked up and authored ones are kept.
void HealthIconUi::Resolve(eng::Transform* searchRoot) {
    eng::Transform* panelRoot = nullptr;
    if (!eng::IsNullOrWhiteSpace(infoRootName)) {
        eng::GameObject* panel = FindByName(searchRoot, infoRootName);
        // Both names are tried under the search root before either is tried in the whole scene, so
        // a panel belonging to this screen wins over one elsewhere.
        if (!panel) panel = FindByName(searchRoot, alternateInfoRootName);
        // A panel placed elsewhere in the scene still counts.
        if (!panel) panel = FindActiveByName(infoRootName);
        if (!panel) panel = FindActiveByName(alternateInfoRootName);
        if (panel) panelRoot = &panel->GetTransform();
        if (!hpIconsRoot)
            if (eng::GameObject* container = FindByName(panelRoot, iconsRootName)) hpIconsRoot = &container->GetTransform();
    }
    // With a container set by hand and no panel found, the container's parent serves as the panel
    // in the text lookups below.
    if (!panelRoot && hpIconsRoot) panelRoot = hpIconsRoot->GetParent();

    // The first child is remembered even when another iconTemplate was authored, because
    // UpdateHealth has to hide it: it is not in the icons list and would show as one heart too
    // many.
    if (!templateIcon && hpIconsRoot && hpIconsRoot->ChildCount() > 0) {
        templateIcon = &hpIconsRoot->GetChild(0)->GetGameObject();
        if (!iconTemplate) iconTemplate = templateIcon;
    }
    if (!displayNameText) displayNameText = TextOn(FindByName(panelRoot, displayNameTextName));
    if (!healthValueText) {
        // The configured name comes first, then the two fixed ones. An object that has the name
        // but no text does not end the search.
        for (const std::string& name : {healthValueTextName, std::string("HpText"), std::string("HP")}) {
            if (eng::Text* text = TextOn(FindByName(panelRoot, name))) {
                healthValueText = text;
                break;
            }
        }
    }
}

// Works from absolute values, not from the change, so one call brings the panel up to date however
// many events it missed.
void HealthIconUi::UpdateHealth(eng::Component* routineOwner, eng::Transform* searchRoot, const std::string& displayName,
                                int currentHealth, int maxHealth, bool animateLoss) {
    Resolve(searchRoot);
    const std::string& shownName = eng::IsNullOrWhiteSpace(displayNameOverride) ? displayName : displayNameOverride;
    if (displayNameText && !eng::IsNullOrWhiteSpace(shownName)) displayNameText->SetText(shownName);
    if (healthValueText) {
        // The text has its own limits: 7 of 5 shows as "5/5", and 0 of 0 as "0/1".
        const int shownMax = std::max(maxHealth, 1);
        const int shownCurrent = std::clamp(currentHealth, 0, shownMax);
        healthValueText->SetText(eng::Format("{0}/{1}", shownCurrent, shownMax));
    }
    // A maximum of zero or less leaves the hearts as they are; the texts above have already been
    // updated.
    if (!hpIconsRoot || !iconTemplate || maxHealth <= 0) return;
    if (templateIcon) templateIcon->SetActive(false);

    // Drops hearts destroyed from outside, since they would be counted as health. Going backwards
    // keeps the indices still to be visited valid after an erase.
    for (std::size_t i = icons.size(); i-- > 0;)
        if (!icons[i]) icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));

    // One heart stands for one remaining point, not for one point of the maximum: 3 of 5 gives 3
    // hearts.
    const std::size_t target = static_cast<std::size_t>(std::clamp(currentHealth, 0, maxHealth));
    while (icons.size() < target) {
        eng::GameObject* icon = eng::Instantiate(*iconTemplate, hpIconsRoot.Get());
        // The number is taken before the heart joins the list: with 2 hearts present, the next
        // name ends in "_3".
        icon->SetName(eng::Format("{0}_{1}", iconTemplate->GetName(), icons.size() + 1));
        icon->SetActive(true);
        SetIconAlpha(icon, 1.0f);
        icons.emplace_back(icon);
    }
    while (icons.size() > target) {
        const auto at = removeLostIconsFromStart ? icons.begin() : icons.end() - 1;
        // The reference is copied and the entry erased before any animation starts. The list
        // therefore matches the health at once, and an update during the blinking does not count
        // the dying heart.
        eng::Ref<eng::GameObject> icon = *at;
        icons.erase(at);
        if (!icon) continue;
        // Without an owner that can run routines the heart is destroyed directly; otherwise it
        // would stay on screen, no longer in the list.
        if (animateLoss && routineOwner && routineOwner->IsActiveAndEnabled()) {
            routineOwner->StartRoutine(PlayLostIconAnimation(icon));
        } else {
            eng::Destroy(icon.Get());
        }
    }
}

eng::Routine HealthIconUi::PlayLostIconAnimation(eng::Ref<eng::GameObject> icon) {
    // Read before the first wait: the routine must not reach back into the panel later.
    const float fadeDuration = blinkFadeDuration;
    // Fades run for blink 0, 1 and 2, with full alpha restored after the first two. At 0.12
    // seconds a fade, the heart goes after roughly 0.36 seconds.
    for (int blink = 0; blink <= 2; ++blink) {
        co_await FadeIconAlpha(icon, 1.0f, 0.0f, fadeDuration);
        if (!icon) co_return;
        // The last fade leaves the heart invisible until it goes.
        if (blink < 2) SetIconAlpha(icon.Get(), 1.0f);
    }
    eng::Destroy(icon.Get());
}

eng::Routine HealthIconUi::FadeIconAlpha(eng::Ref<eng::GameObject> icon, float fromAlpha, float toAlpha, float duration) {
    SetIconAlpha(icon.Get(), fromAlpha);
    float elapsed = 0.0f;
    // A duration of zero skips the loop, and with it the division, and goes straight to the final
    // alpha. Halfway, at 0.06 of 0.12 seconds, a fade from 1 to 0 sets 0.5.
    while (elapsed < duration) {
        if (!icon) co_return;
        elapsed += eng::Time::DeltaTime();
        SetIconAlpha(icon.Get(), fromAlpha + (toAlpha - fromAlpha) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await eng::NextFrame();
    }
    SetIconAlpha(icon.Get(), toAlpha);
}

void HealthIconUi::SetIconAlpha(eng::GameObject* icon, float alpha) {
    if (!icon) return;
    for (eng::Image* image : icon->GetComponentsInChildren<eng::Image>(true)) image->SetAlpha(alpha);
}

// --- the screen ---

void NotificationScreenController::Awake() {
    // The order matters: infoRoot decides where the message text is searched, and both decide
    // screenRoot. ShowRegular comes last because it uses all of them.
    eng::GameObject& self = GetGameObject();
    if (!infoRoot) infoRoot = self.FindChild("Info");
    if (!playerHpInfoRoot) playerHpInfoRoot = self.FindChild("PlayerHpInfo");
    if (!enemyHpInfoRoot) enemyHpInfoRoot = self.FindChild("EnemyHpInfo");
    if (!enemyHpInfoRoot) enemyHpInfoRoot = self.FindChild("EnemeyHpInfo");
    if (!messageText) messageText = (infoRoot ? *infoRoot : self).GetComponentInChildren<eng::Text>(true);
    if (!screenRoot) {
        if (infoRoot) {
            screenRoot = infoRoot;
        } else if (messageText) {
            screenRoot = &messageText->GetGameObject();
        }
    }
    ShowRegular();
}

// Listens only while enabled. Since each event carries the full health, the next one after a pause
// corrects the panel.
void NotificationScreenController::OnEnable() {
    characterHealthChangedSubscription =
        GameEventBus::Subscribe(this, &NotificationScreenController::HandleCharacterHealthChanged);
}

void NotificationScreenController::OnDisable() { characterHealthChangedSubscription.Dispose(); }

void NotificationScreenController::Show(const std::string& message) {
    StopVictoryReveal();
    SetInfoMode(true);
    SetMessage(message);
}

void NotificationScreenController::ShowRegular() {
    StopVictoryReveal();
    SetInfoMode(false);
    SetMessage(regularMessage);
}

void NotificationScreenController::SetRegularMessage(std::string message) {
    regularMessage = std::move(message);
    ShowRegular();
}

void NotificationScreenController::Clear() {
    StopVictoryReveal();
    SetMessage("");
}

void NotificationScreenController::ShowVictory(const VictoryRewardInfo& reward) {
    // Must come before the labels are read below: a reveal still typing has shortened or emptied
    // them, and this puts their full texts back.
    StopVictoryReveal();
    SetInfoMode(true);
    SetMessage("");
    if (victoryGoldText) {
        victoryGoldText->SetText(eng::ToText(reward.Gold));
        SetObjectActive(victoryGoldText.Get(), true);
    }
    // An inactive screen cannot type: its lines stay hidden, with their texts left whole.
    if (!IsActiveAndEnabled()) return;
    // A missing label still gets an entry, so both vectors keep the same indices for the reveal
    // and the restore.
    victoryMessageContents.clear();
    for (const eng::Ref<eng::Text>& text : victoryMessageTexts)
        victoryMessageContents.push_back(text ? text->GetText() : std::string());
    // All lines are emptied and hidden before the first is typed, so later ones do not show early.
    for (const eng::Ref<eng::Text>& text : victoryMessageTexts) {
        if (!text) continue;
        text->SetText("");
        SetObjectActive(text.Get(), false);
    }
    victoryMessageRoutine = StartRoutine(RevealVictoryMessages());
}

void NotificationScreenController::HandleCharacterHealthChanged(const CharacterHealthChangedEvent& evt) {
    HealthIconUi* panel = nullptr;
    if (evt.Character == GameCharacter::Player) panel = &playerHealthUi;
    if (evt.Character == GameCharacter::Enemy) panel = &enemyHealthUi;
    if (!panel) return;
    // The screen itself owns the blink routines, and only a negative Delta animates. Hearts that
    // vanish for another reason, such as a lowered cap, go without blinking.
    panel->UpdateHealth(this, &GetTransform(), evt.CharacterName, evt.CurrentHealth, evt.MaxHealth, evt.Delta < 0);
}

void NotificationScreenController::SetInfoMode(bool info) {
    // Without an info area screenRoot is switched instead; Awake sets it to the message text's
    // object if nothing was authored.
    eng::GameObject* infoArea = infoRoot ? infoRoot.Get() : screenRoot.Get();
    if (infoArea) infoArea->SetActive(info);
    if (playerHpInfoRoot) playerHpInfoRoot->SetActive(!info);
    if (enemyHpInfoRoot) enemyHpInfoRoot->SetActive(!info);
}

void NotificationScreenController::SetMessage(const std::string& message) {
    if (messageText) messageText->SetText(message);
}

void NotificationScreenController::StopVictoryReveal() {
    // Stored texts are written back only while a reveal is running, and after it has stopped, so
    // it cannot type over them. Once a reveal has finished the labels are already whole.
    if (victoryMessageRoutine) {
        StopRoutine(victoryMessageRoutine);
        RestoreVictoryTexts();
    }
    for (const eng::Ref<eng::Text>& text : victoryMessageTexts) SetObjectActive(text.Get(), false);
    SetObjectActive(victoryGoldText.Get(), false);
}

// The lines are read from the labels at every victory; a reveal cut short (the next-level
// message comes while it still types) must not leave them cut short or empty for the next one.
void NotificationScreenController::RestoreVictoryTexts() {
    // The second bound covers labels added to the list after the texts were stored.
    for (std::size_t i = 0; i < victoryMessageTexts.size() && i < victoryMessageContents.size(); ++i)
        if (eng::Text* text = victoryMessageTexts[i].Get()) text->SetText(victoryMessageContents[i]);
}

eng::Routine NotificationScreenController::RevealVictoryMessages() {
    for (std::size_t i = 0; i < victoryMessageTexts.size(); ++i) {
        eng::Ref<eng::Text> element = victoryMessageTexts[i];
        if (!element) continue;
        element->GetGameObject().SetActive(true);
        std::string content = i < victoryMessageContents.size() ? victoryMessageContents[i] : std::string();
        co_await RevealCharacters(element, std::move(content));
        if (victoryMessageRevealInterval > 0.0f) co_await eng::WaitForSeconds(victoryMessageRevealInterval);
    }
    // Marks the reveal as finished: IsRevealingVictory turns false, and the next stop hides the
    // lines without rewriting them. The lines stay visible until then.
    victoryMessageRoutine.Clear();
}

eng::Routine NotificationScreenController::RevealCharacters(eng::Ref<eng::Text> element, std::string content) {
    if (!element) co_return;
    element->SetText("");
    const std::size_t length = eng::Utf16Length(content);
    // Each step writes a longer prefix of the whole text: "abc" appears as "a", "ab", "abc", with
    // a wait after each, the last included. An interval of zero writes it all without waiting.
    for (std::size_t units = 1; units <= length; ++units) {
        // The label may go while it is being typed.
        if (!element) co_return;
        element->SetText(eng::Utf16Prefix(content, units));
        if (victoryCharacterRevealInterval > 0.0f) co_await eng::WaitForSeconds(victoryCharacterRevealInterval);
    }
}
