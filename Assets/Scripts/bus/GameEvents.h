#pragma once
// Every record that travels on the bus, the data records they carry and their enumerations, one
// header per domain. Event records are values handlers only read; request records (derived from
// RequestRecord) are shared objects whose marked fields handlers may overwrite during the publish.
#include "bus/DialogueEvents.h"
#include "bus/FlowEvents.h"
#include "bus/GameCharacter.h"
#include "bus/InteractionEvents.h"
#include "bus/ItemEvents.h"
#include "bus/RewardEvents.h"
#include "bus/RunEvents.h"
#include "bus/ShotGunEvents.h"
#include "bus/SoundEvents.h"
