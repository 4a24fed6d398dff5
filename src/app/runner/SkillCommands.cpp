// Runner commands for the survivors' shared skills. `skill` goes the player's way: the skills panel is
// opened, the row's own checks decide, the row's button buys the level, the panel is closed again.
#include "app/runner/SkillCommands.h"

#include "app/runner/Runner.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"
#include "survivors/HumanCraft.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/UI.h"

#include <string>
#include <vector>

namespace rh {
namespace {

// Finds the skill building through the level's registry. A missing registry and an item of another
// class both end in null with the error already printed, so callers return false without a message
// of their own.
HumanCraft* SkillItem(Runner& r) {
    Main* m = SharedService<Main>();
    auto* skills = m ? dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)) : nullptr;
    if (!skills)
        r.err() << "error: this level has no survivor-skill building (a HumanCraft of type human)\n";
    return skills;
}

// Runs before the panel is opened, so the search passes true to take in rows that are still
// hidden. The first row of the type wins, and null means the panel offers none.
CollectorImprovePanelUI* RowFor(Runner& r, CollectAnimationType type) {
    for (CollectorImprovePanelUI* row : r.engine().scene().FindObjectsOfType<CollectorImprovePanelUI>(true))
        if (row->animationType == type)
            return row;
    return nullptr;
}

bool Skill(Runner& r, const std::vector<std::string>& a) {
    const auto type = EnumFromName<CollectAnimationType>(a[0]);
    // Two tests are needed because a name can be a valid CollectAnimationType and still have no
    // skill field. Either failure lists the names that are accepted.
    if (!type || !CollectorCraftData().SkillField(*type)) {
        r.err() << "error: " << Quoted(a[0]) << " is not a skill; the skills are";
        for (CollectAnimationType t : CollectorCraftData::kSkills)
            r.err() << " " << EnumName(t);
        r.err() << "\n";
        return false;
    }
    HumanCraft* skills = SkillItem(r);
    UI* hub = SharedService<UI>();
    // SkillItem has already reported a missing building, so only a missing hub gets a message
    // here.
    if (!skills || !hub)
        return skills ? (r.err() << "error: this level has no UI hub\n", false) : false;
    CollectorImprovePanelUI* row = RowFor(r, *type);
    GameObject* panel = hub->improveCollectorsPanel.Get();
    if (!row || !panel) {
        r.err() << "error: the level's skills panel has no row for " << EnumName(*type) << "\n";
        return false;
    }
    // Remembers whether this command opened the panel, so that a panel already on the screen is
    // neither toggled now nor closed at the end.
    const bool opened = !panel->activeSelf();
    if (opened)
        hub->OnClickUpgradeBtn();
    r.engine().Frame(r.options().frameDelta);
    // Level, block reason and price are read after the panel has had a frame and before the press,
    // because the press may change all three.
    const int before = skills->collectorCraftData.GetItemLevel(*type);
    const auto blocked = row->CalculateBtnEnable();
    const float price = row->foodNeed;
    bool ok = blocked == CollectorImprovePanelUI::Blocked::none;
    if (ok)
        row->OnCraftBtnPressed();
    // Success is judged by the stored level and not by the press: from level 3 only 4 counts, and
    // an unchanged level is reported as an error.
    ok = ok && skills->collectorCraftData.GetItemLevel(*type) == before + 1;
    // Comes before the error branch, so a refused purchase closes the panel as well.
    if (opened && panel->activeSelf())
        hub->ShowHidePanel(panel);
    r.engine().Frame(r.options().frameDelta);
    if (!ok) {
        r.err() << "error: " << EnumName(*type) << " stays at level " << before << ": "
                << (blocked == CollectorImprovePanelUI::Blocked::none
                        ? std::string_view("the row's button did not raise it")
                        : CollectorImprovePanelUI::BlockedReason(blocked));
        if (blocked == CollectorImprovePanelUI::Blocked::food)
            r.err() << " (needs " << FormatGeneral(price) << ")";
        // Integer division gives one medical center level per five skill levels: a skill at 0 to 4
        // names level 1, and one at 5 to 9 names level 2.
        if (blocked == CollectorImprovePanelUI::Blocked::medicalCenter)
            r.err() << " (needs medical center level " << (before / 5 + 1) << ")";
        r.err() << "\n";
        return false;
    }
    r.out() << EnumName(*type) << " " << before << " -> " << before + 1 << ", paid " << FormatGeneral(price)
            << " food\n";
    return true;
}

bool Skills(Runner& r, const std::vector<std::string>&) {
    HumanCraft* skills = SkillItem(r);
    if (!skills)
        return false;
    for (CollectAnimationType t : CollectorCraftData::kSkills) {
        const int level = skills->collectorCraftData.GetItemLevel(t);
        r.out() << EnumName(t) << " " << level;
        // A skill at the cap has no next level, so its price is not asked for.
        if (level >= HumanCraft::kMaxSkillLevel)
            r.out() << " (highest)\n";
        else
            r.out() << ", next " << FormatGeneral(skills->GetSkillPrice(level)) << " food\n";
    }
    return true;
}

} // namespace

void RegisterSkillCommands() {
    Runner::AddCommand("skill", {"skill TYPE",
                                 "raises the survivors' skill TYPE (Movement, Craft, Looting, ...) one level "
                                 "through the skills panel, paying food",
                                 Skill, std::vector{CommandParam::Word("TYPE")}});
    Runner::AddCommand("skills",
                       {"skills", "prints every survivor skill's level and the food its next level costs",
                        Skills, std::vector<CommandParam>{}});
}

} // namespace rh
