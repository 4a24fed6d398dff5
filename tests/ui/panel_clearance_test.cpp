// The floating panels of the first level keep clear of the HUD: over every panel the level can float
// (loot panels of every container, progress panels of every craft item, opening badges, resource panels,
// the small train panel), with the camera at its start and dragged about, on a portrait phone, a
// landscape window and two desktop sizes.
#include "HubSceneTest.h"
#include "economy/ILootContainer.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "ui/BigLootContainerUI.h"
#include "ui/StartView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rh::test {
namespace {

constexpr const char* kHud[] = {"Canvas/TopBar",
                                "Canvas/HubBar",
                                "Canvas/DynamiteBlock",
                                "Canvas/SettingsButton",
                                "Canvas/TrainButton",
                                "Canvas/BonusButtons/InviteButton",
                                "Canvas/BonusButtons/SpeedButton",
                                "Canvas/BonusButtons/GoldenDropButton"};

constexpr const char* kContainers[] = {"World/Scrap Heap",   "World/Scrap Heap 2", "World/Berry Bush",
                                       "World/Berry Bush 2", "World/Dead Tree",    "World/Wrecked Car",
                                       "World/Fuel Drums",   "World/Scrap Cars",   "World/Wheel Stack",
                                       "World/Fuel Barrels"};

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;
    return a.x < b.xMax() - kSlack && b.x < a.xMax() - kSlack && a.y < b.yMax() - kSlack &&
           b.y < a.yMax() - kSlack;
}

std::string Describe(const Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

class PanelClearance : public HubScene {
protected:
    void Resize(int w, int h) {
        size_ = {w, h};
        EventSystem::Of(runner->engine())->SetScreenSize(w, h);
        if (Camera* cam = Camera::MainIn(runner->engine().scene()))
            cam->SetPixelSize(w, h);
        ASSERT_TRUE(Run("advance 0.05"));
    }
    std::vector<GameObject*> FloatingPanels() {
        std::vector<GameObject*> out;
        for (const char* folder : {"Canvas/GamePanels", "Canvas/TipsFolder"})
            if (GameObject* f = Obj(folder))
                for (int i = 0; i < f->childCount(); ++i)
                    if (GameObject* p = f->GetChild(i); p->activeInHierarchy() && p->name() != "TutorialMask")
                        out.push_back(p);
        if (GameObject* mini = Obj("Canvas/TrainPanelMini"); mini && mini->activeInHierarchy())
            out.push_back(mini);
        return out;
    }
    // Counts the panels checked, so that a test which saw none says so.
    int ExpectClear(const std::string& when) {
        EventSystem::Of(runner->engine())->Layout();
        const Rect screen{0, 0, static_cast<float>(size_.w), static_cast<float>(size_.h)};
        int checked = 0;
        for (GameObject* panel : FloatingPanels()) {
            const Rect r = RectTransform::Of(*panel)->screenRect();
            ++checked;
            // A panel of something out of sight goes out of sight with it.
            if (r.xMax() <= 0.0f || r.x >= screen.xMax() || r.yMax() <= 0.0f || r.y >= screen.yMax())
                continue;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                        r.yMax() <= screen.yMax() + 0.5f)
                << panel->Path() << " leaves the screen at " << Describe(r) << " (" << when << ")";
            for (const char* hud : kHud) {
                GameObject* h = Obj(hud);
                if (!h || !h->activeInHierarchy())
                    continue;
                const Rect hr = RectTransform::Of(*h)->screenRect();
                EXPECT_FALSE(Overlap(r, hr)) << panel->Path() << " at " << Describe(r) << " covers " << hud
                                             << " at " << Describe(hr) << " (" << when << ")";
            }
        }
        return checked;
    }
    // Closes the loot panels shown; how many there were.
    int CloseLootPanels() {
        int closed = 0;
        if (GameObject* tips = Obj("Canvas/TipsFolder"))
            for (int i = tips->childCount() - 1; i >= 0; --i)
                if (auto* loot = tips->GetChild(i)->GetComponent<BigLootContainerUI>()) {
                    loot->DestroyPanel();
                    ++closed;
                }
        EXPECT_TRUE(Run("advance 0.05"));
        return closed;
    }
    struct {
        int w = 540, h = 960;
    } size_;
};

TEST_F(PanelClearance, NoFloatingPanelCoversTheHudOrLeavesTheScreen) {
    // Every craft item of the level under way at once, each floating its progress panel, and an opening.
    Stock(ResourceType::buildingMaterial, 30);
    for (const char* type : {"workbench", "foodStorage", "fuelStorage", "bedroom", "farm", "backPack"})
        ASSERT_TRUE(Run(std::string("craft ") + type)) << err.str();
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("open \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("advance 8"));
    // The bonus column as when every bonus is offered: panels must keep clear of it too.
    for (const char* button : {"InviteButton", "SpeedButton", "GoldenDropButton"})
        if (GameObject* b = Obj(std::string("Canvas/BonusButtons/") + button))
            b->SetActive(true);

    struct Size {
        int w, h;
    };
    // Drags that carry the camp toward each edge, where the panels press against the HUD.
    const char* drags[] = {nullptr, "drag 270 480 270 900 8", "drag 270 480 270 60 8",
                           "drag 270 480 30 480 8", "drag 270 480 510 480 8"};
    for (Size s : {Size{540, 960}, Size{1280, 720}, Size{800, 600}, Size{1920, 1080}}) {
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(at);
        Resize(s.w, s.h);
        int lootPanels = 0;
        for (const char* drag : drags) {
            const std::string when =
                at + (drag ? std::string(", after ") + drag : std::string(", start view"));
            if (drag) {
                ASSERT_TRUE(Run(drag)) << err.str();
            }
            EXPECT_GE(ExpectClear(when), 6) << "the progress panels float (" << when << ")";
            for (const char* container : kContainers) {
                if (!Run(std::string("tap \"") + container + "\""))
                    continue; // not tappable in this state (opened, or behind a gate)
                ASSERT_TRUE(Run("advance 0.05"));
                ExpectClear(when + ", loot panel of " + container);
                lootPanels += CloseLootPanels();
            }
        }
        EXPECT_GE(lootPanels, 5) << "the containers' panels were checked";
    }
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// The shipped level has the camera plane a glide aims at: gliding over a thing brings it to the middle
// of the view at the same height, the way the loot panel's view button and the craft list's glide do.
TEST_F(HubScene, TheCameraGlidesOverATargetOfTheShippedLevel) {
    Camera* cam = Camera::MainIn(runner->engine().scene());
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(Obj("Raycaster"), nullptr) << "the node the tutorial's camera steps aim with";
    // At the plane's height the glide centres its target exactly; at another zoom it keeps that zoom.
    GameObject* plane = Obj("CameraPlane");
    ASSERT_NE(plane, nullptr);
    Transform& t = cam->transform();
    t.SetPosition(Vector3(t.position().x, plane->transform().position().y, t.position().z));
    const Vector3 car = Obj("World/Wrecked Car")->transform().position();
    const float height = cam->transform().position().y;
    ASSERT_TRUE(main().AlignCameraOnTarget(car, true, true)) << "the ray meets the camera plane";
    ASSERT_TRUE(Run("advance 1.2"));
    const Vector3 seen = cam->WorldToScreenPoint(car);
    EXPECT_NEAR(seen.x, cam->pixelWidth() * 0.5f, 2.0f);
    EXPECT_NEAR(seen.y, cam->pixelHeight() * 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(cam->transform().position().y, height);
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// The level starts with the camp and something to tap in view, between the HUD's bars, whatever the
// shape of the screen.
// The pallet across the map floats its count; from the camp it is out of sight, and so is its count,
// instead of standing pinned in a corner of the room where it would seem to belong to the camp.
TEST_F(PanelClearance, APanelOfAThingFarOutOfSightIsNotPinnedInTheRoom) {
    ASSERT_TRUE(Run("advance 0.5")); // panels are made a frame after the level starts
    GameObject* pallet = nullptr;
    for (WorldAnchoredPanel* panel : runner->engine().scene().FindObjectsOfType<WorldAnchoredPanel>())
        if (GameObject* p = panel->target.Get(); p && p->Path().find("Pallet") != std::string::npos)
            pallet = &panel->gameObject();
    ASSERT_NE(pallet, nullptr) << "the pallet floats its count";
    for (const char* look : {"look 0 0", "look -31 11"}) {
        ASSERT_TRUE(Run(look)) << err.str();
        ASSERT_TRUE(Run("advance 0.05"));
        EventSystem::Of(runner->engine())->Layout();
        const Rect r = RectTransform::Of(*pallet)->screenRect();
        const bool onScreen = r.xMax() > 0.0f && r.x < size_.w && r.yMax() > 0.0f && r.y < size_.h;
        EXPECT_EQ(onScreen, std::string(look) != "look 0 0") << look << ": the count at " << Describe(r);
    }
}

TEST_F(PanelClearance, TheStartViewFramesTheCampAndSomethingToTap) {
    Camera* cam = Camera::MainIn(runner->engine().scene());
    auto* view = cam ? cam->GetComponent<StartView>() : nullptr;
    ASSERT_NE(view, nullptr) << "the first level frames its start view";
    ASSERT_FALSE(view->frame.empty());
    bool tappable = false;
    for (const Ref<GameObject>& framed : view->frame)
        tappable = tappable || (framed.Get() && framed->GetComponentInParent<ILootContainer>(true));
    EXPECT_TRUE(tappable) << "one of the framed things can be tapped";
    struct Size {
        int w, h;
    };
    for (Size s : {Size{540, 960}, Size{1280, 720}, Size{800, 600}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Resize(s.w, s.h);
        EventSystem::Of(runner->engine())->Layout();
        ASSERT_TRUE(view->Frame());
        const Rect room = RectTransform::Of(*Obj("Canvas/GamePanels"))->screenRect();
        for (const Ref<GameObject>& framed : view->frame) {
            ASSERT_NE(framed.Get(), nullptr);
            const Vector3 p = cam->WorldToScreenPoint(framed->transform().position());
            EXPECT_TRUE(p.x >= 0 && p.x <= s.w && p.y >= room.y && p.y <= room.yMax())
                << framed->Path() << " at " << p.x << "," << p.y;
        }
    }
}

} // namespace
} // namespace rh::test
