#pragma once
#include "platform/math/Vector3.h"
#include "platform/tween/TweenHandle.h"
#include "tutorial/AbstractTutorialBlock.h"

#include <optional>

namespace rh {

class Camera;

struct CameraFollowSceneObjDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> cameraTarget; // a survivor that starts walking may take this over at run time
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("cameraTarget", &CameraFollowSceneObjDataTutorial::cameraTarget);
    }
};

// Keeps the camera centred on a scene object until signalled; the cover keeps the player's taps off and
// the pan and pinch gestures are off meanwhile.
class CameraFollowSceneObjTutorial : public TutorialBlock<CameraFollowSceneObjDataTutorial> {
public:
    Ref<GameObject> tutorialMaskPanel;
    bool isGoal = false;

    std::string GetName() const override { return "CameraFollowSceneObj"; }
    void Abandon() override;
    void SetGoal() override;
    void Update() override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tutorialMaskPanel", &CameraFollowSceneObjTutorial::tutorialMaskPanel);
        v("isGoal", &CameraFollowSceneObjTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(CameraFollowSceneObjDataTutorial& part) override;
    bool Reached(CameraFollowSceneObjDataTutorial& part) override;
    std::string Describe(const CameraFollowSceneObjDataTutorial&) const override {
        return "a signal (camera follows)";
    }
    GameObject* Target(const CameraFollowSceneObjDataTutorial& part) const override {
        return part.cameraTarget.Get();
    }

private:
    CameraFollowSceneObjDataTutorial* dataBlock_ = nullptr;
};

struct CameraSeeOnSceneObjDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> cameraTarget;
    float moveTime = 1.0f;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("cameraTarget", &CameraSeeOnSceneObjDataTutorial::cameraTarget);
        v("moveTime", &CameraSeeOnSceneObjDataTutorial::moveTime);
    }
};

// Moves the camera once so that it looks at a scene object, and ends when it arrives. Where the camera
// cannot stand over the object (no camera surface behind it, or no object) the step ends at once: there
// is nothing to show, and no sender would ever end it.
class CameraSeeOnSceneObjTutorial : public TutorialBlock<CameraSeeOnSceneObjDataTutorial> {
public:
    Ref<GameObject> tutorialMaskPanel;
    bool isGoal = false;

    std::string GetName() const override { return "CameraSeeOnSceneObj"; }
    void Abandon() override;
    void SetGoal() override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tutorialMaskPanel", &CameraSeeOnSceneObjTutorial::tutorialMaskPanel);
        v("isGoal", &CameraSeeOnSceneObjTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(CameraSeeOnSceneObjDataTutorial& part) override;
    bool Reached(CameraSeeOnSceneObjDataTutorial& part) override;
    std::string Describe(const CameraSeeOnSceneObjDataTutorial&) const override { return "the camera move"; }
    GameObject* Target(const CameraSeeOnSceneObjDataTutorial& part) const override {
        return part.cameraTarget.Get();
    }

private:
    TweenHandle move_;
};

// Where the camera stands to see `target` at the centre of the screen: the camera surface (layer 10)
// behind the target along the camera's view. None when the ray finds no surface.
std::optional<Vector3> CameraPointFor(const Camera& camera, Vector3 target);
// The same point without a surface: where the camera, at its own height, sees `target` at the centre.
// None for a camera that does not look down on it.
std::optional<Vector3> CameraPointAtItsHeight(const Camera& camera, Vector3 target);

} // namespace rh
