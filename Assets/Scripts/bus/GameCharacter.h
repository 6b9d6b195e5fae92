#pragma once
// The two characters at the table, named by records of several domains.
#include <cstdint>

enum class GameCharacter : std::int32_t { Player = 0, Enemy = 1 };

const char* ToString(GameCharacter value);
