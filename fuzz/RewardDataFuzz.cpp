// Fuzz target: the level reward reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLogCheck.h"
#include "data/LevelDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLogCheck check;
    // The check is local to this call, so the previous sink has to be restored before returning.
    eng::LogSink* previous = eng::Log::SetSink(&check);
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    auto config = LevelDataLoader::ParseRewardConfig(json, "LevelRewardConfig.json");
    for (const LevelRewardEntry& entry : config->LevelRewards()) {
        FuzzLogCheck::Require(entry.Level() >= 1 && entry.Level() <= 1000);
        FuzzLogCheck::Require(entry.GoldReward() >= 0 && entry.GoldReward() <= LevelRewardEntry::MaxGoldReward);
    }
    // Levels -1 and 0 lie below the lowest level an entry may have, so the lookup also runs where
    // no entry can match and must still give an amount within the range.
    for (int level = -1; level <= 6; ++level) {
        const int gold = config->GetGoldReward(level);
        FuzzLogCheck::Require(gold >= 0 && gold <= LevelRewardEntry::MaxGoldReward);
    }
    eng::Log::SetSink(previous);
    return 0;
}
