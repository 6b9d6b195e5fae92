#pragma once
#include "PlayScript.h"
#include "PlayerHands.h"

// The script commands (and the autoplay's choices) as a player carries them out at the table:
// focus a thing with the pointer, then click the button it offers.
namespace PlayerActions {

// Carries out one command that the hands make (every kind but wait and idle). A command the
// player could not make at this moment comes back refused with the reason.
HandsResult Perform(PlayerHands& hands, const PlayCommand& command);

// The telephone's part of the autoplay: picks up a call when the player's turn comes, and reads
// on with Space whenever a line is fully shown. False when there was nothing to do.
bool TakeTelephoneCall(PlayerHands& hands, bool playerMayAct);

}  // namespace PlayerActions
