#pragma once
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"

namespace eng {
class Text;
}

// The screen on the table that the camera turns to during notifications. Regular mode shows both
// characters' health panels; info mode hides them and shows a one-line message or, after a won
// level, the gold won and the victory lines, typed out one after another. Missing parts of the
// screen are skipped without a word: the screen is decoration, the game goes on without it.
class NotificationScreenController : public eng::ComponentBase<NotificationScreenController> {
public:
    // One character's health panel: the name, "current/max" and one heart per remaining point.
    struct HealthIconUi {
        eng::Ref<eng::Transform> hpIconsRoot;    // the hearts' container; found by name if unset
        eng::Ref<eng::GameObject> iconTemplate;  // the container's first child if unset
        eng::Ref<eng::Text> displayNameText;
        eng::Ref<eng::Text> healthValueText;
        std::string infoRootName;
        std::string alternateInfoRootName;
        std::string iconsRootName = "HpIcons";
        std::string displayNameTextName = "Name";
        std::string healthValueTextName = "HealthText";
        // Shown instead of the name the health event carries, when set: the run state calls the
        // player "Player", the scene names them in the player's language.
        std::string displayNameOverride;
        float blinkFadeDuration = 0.12f;
        bool removeLostIconsFromStart = false;
        // Run time: the live hearts in display order, and the container's first child, kept hidden.
        std::vector<eng::Ref<eng::GameObject>> icons;
        eng::Ref<eng::GameObject> templateIcon;

        HealthIconUi() = default;
        HealthIconUi(std::string infoRootName, std::string alternateInfoRootName, bool removeLostIconsFromStart);

        // Fills the references that are still missing, looking under `searchRoot` first.
        void Resolve(eng::Transform* searchRoot);
        // Lost hearts blink out on `routineOwner` when `animateLoss` holds and it can run routines.
        void UpdateHealth(eng::Component* routineOwner, eng::Transform* searchRoot, const std::string& displayName,
                          int currentHealth, int maxHealth, bool animateLoss);
        // Three fades out, then the heart is destroyed.
        eng::Routine PlayLostIconAnimation(eng::Ref<eng::GameObject> icon);
        static eng::Routine FadeIconAlpha(eng::Ref<eng::GameObject> icon, float fromAlpha, float toAlpha, float duration);
        // The alpha of every image on the icon and below it, inactive ones included.
        static void SetIconAlpha(eng::GameObject* icon, float alpha);
    };

    // Authored settings.
    eng::Ref<eng::Text> messageText;  // else the first text under the info area, or under this object
    eng::Ref<eng::GameObject> screenRoot;
    std::string regularMessage = "0 1";
    eng::Ref<eng::GameObject> infoRoot;          // else the descendant "Info"
    eng::Ref<eng::GameObject> playerHpInfoRoot;  // else "PlayerHpInfo"
    eng::Ref<eng::GameObject> enemyHpInfoRoot;   // else "EnemyHpInfo", or the misspelt "EnemeyHpInfo"
    // Their authored texts are the victory lines, read again at every victory.
    std::vector<eng::Ref<eng::Text>> victoryMessageTexts;
    eng::Ref<eng::Text> victoryGoldText;
    float victoryMessageRevealInterval = 0.35f;
    float victoryCharacterRevealInterval = 0.035f;
    HealthIconUi playerHealthUi{"PlayerHpInfo", "", false};
    HealthIconUi enemyHealthUi{"EnemyHpInfo", "EnemeyHpInfo", true};

    void Show(const std::string& message);
    void ShowVictory(const VictoryRewardInfo& reward);
    void ShowRegular();
    void SetRegularMessage(std::string message);
    // Stops the victory reveal and empties the message; the mode stays.
    void Clear();
    bool IsRevealingVictory() const { return static_cast<bool>(victoryMessageRoutine); }

    void HandleCharacterHealthChanged(const CharacterHealthChangedEvent& evt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetInfoMode(bool info);
    void SetMessage(const std::string& message);
    void StopVictoryReveal();
    void RestoreVictoryTexts();
    eng::Routine RevealVictoryMessages();
    eng::Routine RevealCharacters(eng::Ref<eng::Text> element, std::string content);

    EventSubscription characterHealthChangedSubscription;
    eng::RoutineHandle victoryMessageRoutine;
    std::vector<std::string> victoryMessageContents;
};
