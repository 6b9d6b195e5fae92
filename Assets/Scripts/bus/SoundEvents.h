#pragma once
// Records of the sound effects.
#include <optional>
#include <string>

#include "bus/GameRecord.h"
#include "core/Math.h"

GAME_EVENT(SoundEffectRequestedEvent,
           (std::string, SoundId),
           (std::optional<eng::Vec3>, WorldPosition, std::nullopt),  // absent: not positioned in the world
           (float, VolumeScale, 1.0f));
