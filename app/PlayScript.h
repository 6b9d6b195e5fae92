#pragma once
#include <optional>
#include <string>
#include <vector>

// A list of player commands for the headless game, one a line:
//   reload | shoot-self | shoot-enemy   press that interaction button
//   wait SECONDS                        let game time pass
//   idle                                run until the player may act again or the run ended
// '#' starts a comment; blank lines are skipped.
struct PlayCommand {
    enum class Kind { Reload, ShootSelf, ShootEnemy, Wait, Idle };
    Kind kind;
    float seconds = 0.0f;  // for Wait
    int line = 0;          // 1-based line in the script
};

const char* ToString(PlayCommand::Kind kind);

// Parses a whole script. On the first bad line returns nothing and sets `error` to a sentence
// naming the line.
std::optional<std::vector<PlayCommand>> ParsePlayScript(const std::string& text, const std::string& name, std::string& error);
