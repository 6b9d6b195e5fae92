// Script commands carried out through the player's hands.
#include "PlayerActions.h"

#include <functional>

#include "dialogue/DialogueUIController.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "RewardActions.h"
#include "interaction/FocusableObject.h"
#include "items/ShopRefreshButton.h"
#include "items/UsableItem.h"
#include "run/GameGlobalManager.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/GameObject.h"

namespace {

using Action = HandsResult (*)(PlayerHands&, const PlayCommand&);

// The first object named `name` that `fits` and that the hands can focus.
HandsResult FocusNamed(PlayerHands& hands, const std::string& name, const std::function<bool(eng::GameObject&)>& fits,
                       const std::string& whatFits) {
    // Objects are tried in the order the scene search found them, and the first one that takes
    // focus wins. If some fit but none can be focused, the refusal returned is that of the last
    // one tried, so the "no '...'" text set here survives only when nothing fitted.
    const std::vector<eng::GameObject*> named = PlayerHands::FindSceneObjects(name);
    if (named.empty()) return HandsResult::Refused("nothing named '" + name + "' is on the table");
    HandsResult last = HandsResult::Refused("no '" + name + "' " + whatFits);
    for (eng::GameObject* object : named) {
        if (!fits(*object)) continue;
        // A failed attempt is not free: it may already have run frames, moved the pointer and let
        // go of another focus before the next object is tried.
        last = hands.Focus(*object);
        if (last.Done()) return last;
    }
    return last;
}

// The target is looked up through the parents, so naming a mere part of a focusable thing is
// enough.
bool Focusable(eng::GameObject& object) { return object.GetComponentInParent<IFocusableTarget>() != nullptr; }

// The button is looked for only after the focus has succeeded, because ClickButton refuses a
// button that is not shown. A failed focus returns its own reason and nothing is pressed.
HandsResult FocusThenClick(PlayerHands& hands, const std::string& name, bool (*fits)(eng::GameObject&), const std::string& whatFits,
                           const char* button) {
    HandsResult result = FocusNamed(hands, name, fits, whatFits);
    return result.Done() ? hands.ClickButton(button) : result;
}

// When the shotgun is already the focus, Focus returns at once without a click, so a shot can
// follow a reload without picking the gun up again.
HandsResult ShotGunButton(PlayerHands& hands, const char* button) {
    ShotGunState* gun = eng::FindFirst<ShotGunState>();
    if (!gun) return HandsResult::Refused("there is no shotgun on the table");
    HandsResult focused = hands.Focus(gun->GetGameObject());
    return focused.Done() ? hands.ClickButton(button) : focused;
}

HandsResult Reload(PlayerHands& hands, const PlayCommand&) { return ShotGunButton(hands, "LoadBtn"); }
HandsResult ShootSelf(PlayerHands& hands, const PlayCommand&) { return ShotGunButton(hands, "ShootPlayerBtn"); }
HandsResult ShootEnemy(PlayerHands& hands, const PlayCommand&) { return ShotGunButton(hands, "ShootEnemyBtn"); }

HandsResult Focus(PlayerHands& hands, const PlayCommand& command) {
    return FocusNamed(hands, command.name, Focusable, "can be focused");
}

// Unlike Focusable, this looks on the object itself and not through its parents, so a named part
// of an item does not fit.
bool ForSale(eng::GameObject& object) {
    const auto* item = object.GetComponent<UsableItem>();
    return item && item->CanPurchase();
}

bool Owned(eng::GameObject& object) {
    const auto* item = object.GetComponent<UsableItem>();
    return item && item->CanUse();
}

// The same name can stand both in the shop and in the inventory. The ForSale test passes over an
// owned one here, as Owned passes over an unbought one in Use.
HandsResult Buy(PlayerHands& hands, const PlayCommand& command) {
    return FocusThenClick(hands, command.name, ForSale, "is for sale in the shop", "PurchaseBtn");
}

HandsResult Use(PlayerHands& hands, const PlayCommand& command) {
    return FocusThenClick(hands, command.name, Owned, "is in the inventory", "UseBtn");
}

HandsResult RefreshShop(PlayerHands& hands, const PlayCommand&) {
    ShopRefreshButton* button = eng::FindFirst<ShopRefreshButton>();
    if (!button) return HandsResult::Refused("there is no shop refresh button on the table");
    // The price is written on the button; a player who cannot pay sees it before clicking.
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    const int price = button->GetDisplayedGoldCost();
    // Having exactly the price is enough: at a price of 5, a player with 5 gold goes on to the
    // click and one with 4 is refused. With no run manager in the scene the check is skipped and
    // the click goes ahead.
    if (run && run->PlayerGold() < price)
        return HandsResult::Refused(eng::Format("the refresh costs {0} gold and the player has {1}", price, run->PlayerGold()));
    // A single Click and not Focus, which would press again, up to FocusAttempts times, as long as
    // the button did not become the focus.
    return hands.Click(button->GetGameObject());
}

// The telephone, picked up like any focusable thing once whatever else is held is put down.
HandsResult AnswerPhone(PlayerHands& hands, const PlayCommand&) {
    PhoneFocusDialogue* phone = eng::FindFirst<PhoneFocusDialogue>();
    if (!phone) return HandsResult::Refused("there is no telephone on the table");
    if (!phone->IncomingCallActive()) return HandsResult::Refused("the telephone is not ringing");
    // A telephone already in hand is left alone here, and Focus then returns without another
    // click.
    if (PlayerHands::IsAnythingFocused() && !PlayerHands::IsFocused(phone->GetGameObject()))
        if (HandsResult left = hands.LeaveFocus(); !left.Done()) return left;
    return hands.Focus(phone->GetGameObject());
}

// Done means that Space was tapped while a dialogue was playing, not that the text moved on.
HandsResult Advance(PlayerHands& hands, const PlayCommand&) {
    const DialogueUIController* box = eng::FindFirst<DialogueUIController>();
    if (!box || !box->IsPlaying()) return HandsResult::Refused("no dialogue is on the screen");
    hands.TapKey(eng::KeyCode::Space);
    return {};
}

// Each handler has the one Action signature so that a plain function pointer fits the row;
// handlers that need nothing from the command leave that parameter unnamed.
struct ActionEntry {
    PlayCommand::Kind kind;
    Action action;
};

// One row per command the hands carry out; wait and idle are the game loop's own.
constexpr ActionEntry Actions[] = {
    {PlayCommand::Kind::Reload, Reload},       {PlayCommand::Kind::ShootSelf, ShootSelf},
    {PlayCommand::Kind::ShootEnemy, ShootEnemy}, {PlayCommand::Kind::Focus, Focus},
    {PlayCommand::Kind::Buy, Buy},             {PlayCommand::Kind::Use, Use},
    {PlayCommand::Kind::RefreshShop, RefreshShop},
    {PlayCommand::Kind::RewardButton, RewardActions::PressRewardButton},
    {PlayCommand::Kind::ChooseReward, RewardActions::ChooseReward},
    {PlayCommand::Kind::CancelReward, RewardActions::CancelReward},
    {PlayCommand::Kind::AnswerPhone, AnswerPhone},
    {PlayCommand::Kind::Advance, Advance},
};

}  // namespace

// The first row with the command's kind is used. A kind without a row, such as wait or idle, falls
// through to the refusal, so a new command for the hands also needs its row in the table.
HandsResult PlayerActions::Perform(PlayerHands& hands, const PlayCommand& command) {
    for (const ActionEntry& entry : Actions)
        if (entry.kind == command.kind) return entry.action(hands, command);
    return HandsResult::Refused("'" + std::string(ToString(command.kind)) + "' is not something the hands do");
}

// An open dialogue is dealt with before playerMayAct is looked at, so lines are read on even while
// the player may not act. True also covers the case of simply waiting for a line to finish, with
// no key tapped.
bool PlayerActions::TakeTelephoneCall(PlayerHands& hands, bool playerMayAct) {
    const DialogueUIController* box = eng::FindFirst<DialogueUIController>();
    if (box && box->IsPlaying()) {
        // The last line puts the telephone down by itself.
        if (!box->IsLineFullyRevealed() || box->PendingLineCount() == 0) return true;
        return Advance(hands, {}).Done();
    }
    const PhoneFocusDialogue* phone = eng::FindFirst<PhoneFocusDialogue>();
    // A call that rings outside the player's turn is left ringing and reported as nothing to do.
    if (!phone || !phone->IncomingCallActive() || !playerMayAct) return false;
    // A refused pick-up comes back as false too, and its reason is dropped.
    return AnswerPhone(hands, {}).Done();
}
