// Fuzz target: the level shell data reader and the playability check on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLogCheck.h"
#include "core/Engine.h"
#include "data/LevelDataCheck.h"
#include "data/LevelDataLoader.h"

namespace {

// The static's initialiser runs once per process, so the engine and the five shell templates are
// built on the first input and kept for later ones; nothing deletes the engine.
void CreateShellTemplatesOnce() {
    static eng::Engine* engine = [] {
        auto* created = new eng::Engine();
        for (const char* name : {"LiveShell", "BlankShell", "EmpoweredLiveShell", "HealingShell", "ElectricShell"})
            eng::CreateTemplate(name);
        return created;
    }();
    (void)engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CreateShellTemplatesOnce();
    FuzzLogCheck check;
    // A fresh check per input restarts its line count at 0. It lives in this stack frame, so the
    // previous sink has to go back before the return.
    eng::LogSink* previous = eng::Log::SetSink(&check);
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    auto config = LevelDataLoader::ParseBulletSpawnConfig(json, "LevelBulletSpawnConfig.json");
    for (const LevelBulletSpawnCombinationSet& set : config->LevelBulletCombinations()) {
        FuzzLogCheck::Require(set.Level() >= 1 && set.Level() <= 1000);
        for (const BulletSpawnCombination& combination : set.BulletCombinations()) {
            int total = 0;
            for (const BulletSpawnEntry& entry : combination.bulletEntries) {
                // Counts are checked one by one before they are added, so a negative count cannot
                // hide an oversized one in the total.
                FuzzLogCheck::Require(entry.bulletTemplate && entry.count >= 0);
                total += entry.count;
            }
            FuzzLogCheck::Require(total <= BulletSpawnCombination::MaxShellCount);
        }
    }
    const auto problem = LevelDataCheck::FindUnplayableLevel(config.get(), 5);
    if (problem) {
        FuzzLogCheck::RequirePrintable(problem->message);
        FuzzLogCheck::Require(problem->level >= 0 && problem->level <= 5);
    }
    // The levels before the one found unplayable passed the check: each can supply shells.
    for (int level = 1; level <= 5; ++level) {
        const bool supplied = config->ResolveRandomBulletEntries(level) != nullptr;
        // A problem at level 0 means no level may supply shells. One at level 3 demands shells
        // from 1 and 2 and leaves 3 to 5 open.
        if (problem && problem->level == 0) FuzzLogCheck::Require(!supplied);
        if (!problem || level < problem->level) FuzzLogCheck::Require(supplied);
    }
    eng::Log::SetSink(previous);
    return 0;
}
