#pragma once
#include "core/MainRefs.h"
#include "platform/math/Color.h"
#include "platform/reflect/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace rh {

class GameObject;
class Tutorial;

// The authored parameters of one step: what its block needs to play it. `id` is unique within the block
// and names the step's tip text in the localisation tables ("tutorial_" + id); `tag` names the step for
// jumps and for the rest of the game's gates.
struct AbstractTutorialBlockPart {
    int id = 0;
    std::string tag;
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; // only for the people who edit the list

    bool IsTagExist(std::string_view t) const { return tag == t; }
    std::string GetIDTag() const { return "tutorial_" + std::to_string(id); }

    template <class V> static void Fields(V& v) {
        v("id", &AbstractTutorialBlockPart::id, kFieldRequired);
        v("tag", &AbstractTutorialBlockPart::tag);
        v("color", &AbstractTutorialBlockPart::color);
    }
};

// One kind of step (a wait, a jump, a camera move, a tip). A block component may serve many steps, one
// part of its `dataList` each. Only the block of the current step acts on signals.
class AbstractTutorialBlock : public MainRefs {
public:
    // The first part whose id is `id`, or none.
    virtual AbstractTutorialBlockPart* GetBlockPart(int id) = 0;
    virtual std::vector<AbstractTutorialBlockPart*> GetDataList() = 0;
    // Called once when a step of this block starts.
    virtual void OnStepStartProcedure(AbstractTutorialBlockPart& part) = 0;
    // Polled every frame for the current step; true ends it.
    virtual bool IsGoalReached(AbstractTutorialBlockPart& part) = 0;
    virtual void SetGoal() {}
    virtual void SetGoal(GameObject*) {}
    // The kind's name without "Tutorial" ("ShowTipPopup").
    virtual std::string GetName() const = 0;
    // What the step waits for, in words a script writer reads ("tap World/Wrecked Car").
    virtual std::string DescribeGoal(const AbstractTutorialBlockPart& part) const = 0;
    // The screen element or scene object the step points at; none when it points at nothing.
    virtual GameObject* PointsAt(const AbstractTutorialBlockPart&) const { return nullptr; }
    // The step is left unfinished (the lesson is ended from outside): take down what it shows and undo
    // its locks.
    virtual void Abandon() {}
    // What a step leaves behind when the lesson is ended before it was played (a tip that reveals a
    // hidden button reveals it).
    virtual void LeaveBehind(AbstractTutorialBlockPart&) {}
    // The tip this block shows now, none when it shows none.
    virtual GameObject* TipShown() const { return nullptr; }
    // A hint that needs a panel open when it starts (the panel is closed after a reload): a save taken
    // on it resumes one step earlier.
    virtual bool NeedsThePanelOfThePreviousStep() const { return false; }
    // A new part with an id from 1000 to 9999 no part of this block has, appended to the list, its tag
    // "tutorial_" + id.
    virtual AbstractTutorialBlockPart& AddNewItem() = 0;

protected:
    // True when this block serves the current step: every signal is ignored otherwise.
    bool IsCurrentBlock() const;
    Tutorial* TheTutorial() const;
    static int FreshId(const std::vector<AbstractTutorialBlockPart*>& parts);
};

// The shared list handling of every kind: `Part` is the kind's own data part.
template <class Part> class TutorialBlock : public AbstractTutorialBlock {
public:
    std::vector<Part> dataList;

    AbstractTutorialBlockPart* GetBlockPart(int id) override {
        for (Part& p : dataList)
            if (p.id == id)
                return &p;
        return nullptr;
    }
    std::vector<AbstractTutorialBlockPart*> GetDataList() override {
        std::vector<AbstractTutorialBlockPart*> out;
        for (Part& p : dataList)
            out.push_back(&p);
        return out;
    }
    void OnStepStartProcedure(AbstractTutorialBlockPart& part) override {
        StartPart(static_cast<Part&>(part));
    }
    bool IsGoalReached(AbstractTutorialBlockPart& part) override { return Reached(static_cast<Part&>(part)); }
    std::string DescribeGoal(const AbstractTutorialBlockPart& part) const override {
        return Describe(static_cast<const Part&>(part));
    }
    GameObject* PointsAt(const AbstractTutorialBlockPart& part) const override {
        return Target(static_cast<const Part&>(part));
    }
    AbstractTutorialBlockPart& AddNewItem() override {
        Part p;
        p.id = FreshId(GetDataList());
        p.tag = p.GetIDTag();
        dataList.push_back(std::move(p));
        return dataList.back();
    }

    template <class V> static void Fields(V& v) { v("dataList", &TutorialBlock::dataList); }

protected:
    virtual void StartPart(Part& part) = 0;
    virtual bool Reached(Part& part) = 0;
    virtual std::string Describe(const Part& part) const = 0;
    virtual GameObject* Target(const Part&) const { return nullptr; }
};

} // namespace rh
