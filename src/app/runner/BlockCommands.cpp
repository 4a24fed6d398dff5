// Runner commands for the path blocks: open one as the player does (tap, read the price, press open),
// and list every block with its state, price and time left.
#include "app/runner/BlockCommands.h"

#include "app/runner/Runner.h"
#include "core/config/TaggedValue.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"
#include "platform/ui/Button.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/PathBlock.h"
#include "ui/BigLootContainerUI.h"

#include <nlohmann/json.hpp>

namespace rh {
namespace {

using Json = nlohmann::json;

// The search goes up through the parents, so a path to a part inside a block finds the block. On
// null the error has been written already, and the caller only has to stop.
PathBlock* BlockAt(Runner& r, const std::string& path) {
    GameObject* o = r.engine().scene().FindByPath(path);
    if (!o) {
        r.err() << "error: no object at " << Quoted(path) << "\n";
        return nullptr;
    }
    if (auto* block = o->GetComponentInParent<PathBlock>(true))
        return block;
    r.err() << "error: " << Quoted(path) << " is not a gate or a hide block\n";
    return nullptr;
}

// The order matters: an opened block is "open" whatever its timer says, and the timer is asked
// only once the job has begun, where an idle one means the survivors are still to come.
std::string StateOf(PathBlock& b) {
    if (b.IsHacked())
        return "open";
    if (!b.IsInHackProcess())
        return "closed";
    return b.GetUnlockTimer()->isTimerActive() ? "working" : "waiting for survivors";
}

// A list of type and count pairs, leaving out entries with no item or with the type none. A block
// without SOData gives an empty list, so the result is an array in each case.
Json PriceOf(PathBlock& b) {
    Json price = Json::array();
    if (b.SOData)
        for (const auto& need : b.SOData->itemsList)
            if (need && need->collectablesItemCount &&
                need->collectablesItemCount->resourceType != ResourceType::none)
                price.push_back({{"type", EnumName(need->collectablesItemCount->resourceType)},
                                 {"count", need->collectablesItemCount->count}});
    return price;
}

// Follows the player's steps and checks the state after each, because neither the tap nor the
// press returns a result here. Once the requirements panel is up for this block, a refusal closes
// it again, so that it does not stay open for the commands that follow.
bool OpenBlock(Runner& r, const std::vector<std::string>& a) {
    PathBlock* block = BlockAt(r, a[0]);
    ClickablesContainersHandler* handler = SharedService<ClickablesContainersHandler>();
    if (!block || !handler)
        return false;
    const std::string name = Quoted(a[0]);
    // Opened and opening blocks are turned away before the tap, so the panel is not touched for
    // them.
    if (block->IsHacked()) {
        r.err() << "error: " << name << " is open already\n";
        return false;
    }
    if (block->IsInHackProcess()) {
        r.err() << "error: " << name << " has its opening job running (" << StateOf(*block) << ")\n";
        return false;
    }
    block->OnPlayerTapObject();
    auto* panel = handler->lootContainerPanel.Get();
    BigLootContainerUI* ui = panel ? panel->GetComponent<BigLootContainerUI>() : nullptr;
    // The handler naming this very block shows that the tap was taken; after an ignored tap it
    // could still hold another one.
    if (handler->lootContainer.Get() != block || !ui) {
        r.err() << "error: " << name << " took no tap ("
                << (block->IsNeedTap() ? "its highlight is off" : "it is not opened by a tap")
                << ") or the level has no requirements panel\n";
        return false;
    }
    // A reference into the handler, not a copy, so the message is written before the panel is
    // closed.
    const auto& need = handler->lootRequirement;
    if (!need.met) {
        r.err() << "error: cannot pay for " << name << ": it needs ";
        // A count above 0 asks for an amount in store, as in "it needs 20" and the type; a count
        // of 0 asks for something at a level, and then needResourceLevel is printed instead.
        if (need.count > 0)
            r.err() << FormatGeneral(need.count) << " " << EnumName(need.resourceType) << " in store\n";
        else
            r.err() << EnumName(need.resourceType) << " at level " << need.needResourceLevel << "\n";
        handler->CloseLootPanel();
        return false;
    }
    // Being able to pay is not enough: the button can still be off, and calling OnClickOpenBtn
    // directly would pass over that.
    Button* open = ui->openButton.Get();
    if (!open || !open->interactable) {
        r.err() << "error: the open button of " << name << " is off (the way to it is blocked)\n";
        handler->CloseLootPanel();
        return false;
    }
    ui->OnClickOpenBtn();
    // Success is read from the block itself, so the command reports an opening only when the job
    // has really begun.
    if (!block->IsInHackProcess()) {
        r.err() << "error: " << name << " did not start its opening job\n";
        return false;
    }
    r.out() << "open-block " << a[0] << ": " << PriceOf(*block).dump() << " reserved, "
            << FormatGeneral(TaggedFloat(block->SOData->GetValueByTag("HackCollectorsCount", "float"), 1))
            << " survivors sent\n";
    return true;
}

// Writes one JSON array for all the blocks, which is empty when the scene has none.
bool Blocks(Runner& r, const std::vector<std::string>&) {
    Json out = Json::array();
    for (PathBlock* b : r.engine().scene().FindObjectsOfType<PathBlock>(true)) {
        Json j{{"path", b->gameObject().Path()},
               {"id", b->id},
               {"kind", EnumName(b->GetPathBlockType())},
               {"state", StateOf(*b)},
               {"price", PriceOf(*b)}};
        // These two keys appear only for blocks with SOData, and secondsLeft only while the timer
        // runs, so a reader of the output must allow for their absence.
        if (b->SOData) {
            j["survivors"] = TaggedFloat(b->SOData->GetValueByTag("HackCollectorsCount", "float"), 1);
            j["openTime"] = TaggedFloat(b->SOData->GetValueByTag("OpenTime", "float"), 0);
        }
        if (b->GetUnlockTimer()->isTimerActive())
            j["secondsLeft"] = b->GetUnlockTimer()->GetRemainSeconds();
        out.push_back(std::move(j));
    }
    r.out() << out.dump(2) << "\n";
    return true;
}

} // namespace

void RegisterBlockCommands() {
    // The single word parameter is what OpenBlock reads as a[0]; the two have to change together.
    Runner::AddCommand(
        "open-block",
        {"open-block OBJECT-PATH",
         "taps the gate or hide block at OBJECT-PATH and presses open on its price, as a player "
         "does; fails saying why",
         OpenBlock, std::vector{CommandParam::Word("OBJECT-PATH")}});
    Runner::AddCommand("blocks",
                       {"blocks", "prints each gate and hide block with its state, price and time left",
                        Blocks, std::vector<CommandParam>{}});
}

} // namespace rh
