#pragma once
#include <optional>
#include <string>
#include <vector>

// A list of player commands for the headless game, one a line ('#' starts a comment; blank lines
// are skipped). Each command acts through the player's hands (pointer and keys), as a player
// would; one that is not possible at that moment stops the run naming its line.
//   reload | shoot-self | shoot-enemy   focus the shotgun, then click that interaction button
//   focus NAME                          click a scene object (by name or shown name) until it is focused
//   buy NAME                            focus a shop item and click its purchase button
//   use NAME                            focus an inventory item and click its use button
//   refresh-shop                        click the shop's refresh button
//   reward-button                       click the reward button on the table (it must open the panel)
//   choose-reward N                     click the panel's N-th reward (1 to 3)
//   cancel-reward                       click the panel's cancel button
//   answer-phone                        pick up the ringing telephone
//   advance                             press Space: show the whole line, or go on to the next
//   wait SECONDS                        let game time pass
//   idle                                run until the player may act again or the run ended
struct PlayCommand {
    enum class Kind {
        Reload, ShootSelf, ShootEnemy, Focus, Buy, Use, RefreshShop, RewardButton, ChooseReward, CancelReward, AnswerPhone, Advance,
        Wait, Idle
    };
    // What follows the command word.
    enum class Argument { None, Seconds, Name, RewardSlot };

    Kind kind;
    float seconds = 0.0f;  // for Argument::Seconds
    std::string name;      // for Argument::Name
    int line = 0;          // 1-based line in the script
    int slot = 0;          // for Argument::RewardSlot: 1 to 3

    // "buy Item_Magnifier" as written (normalised spacing), for messages.
    std::string Text() const;
};

// The command words, their kinds and arguments; add a command with one row here and one action
// in PlayerActions.cpp.
struct PlayCommandSpec {
    const char* word;
    PlayCommand::Kind kind;
    PlayCommand::Argument argument;
};
const std::vector<PlayCommandSpec>& PlayCommandSpecs();

const char* ToString(PlayCommand::Kind kind);

// Parses a whole script. On the first bad line returns nothing and sets `error` to a sentence
// naming the line.
std::optional<std::vector<PlayCommand>> ParsePlayScript(const std::string& text, const std::string& name, std::string& error);
