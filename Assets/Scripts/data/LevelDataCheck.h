#pragma once
#include <optional>
#include <string>

class LevelBulletSpawnConfig;

// Whether the level shell data lets a whole run be played: every level must be able to supply a
// load with at least one live shell, or the player reloads forever and the enemy never falls.
class LevelDataCheck {
public:
    LevelDataCheck() = delete;

    struct Problem {
        int level = 0;              // 0 when the data as a whole is missing
        std::string message;        // for the log, in English
        std::string playerMessage;  // for the start screen
    };

    // The first level of 1..levelCount that cannot be played, or nothing when all can.
    static std::optional<Problem> FindUnplayableLevel(const LevelBulletSpawnConfig* config, int levelCount);
};
