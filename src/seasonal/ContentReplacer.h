#pragma once
#include "core/MainRefs.h"
#include "platform/assets/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "seasonal/GameEventsManager.h"

#include <string>
#include <vector>

namespace rh {

// Dresses the level for the seasonal event that is on: seasonal pictures and decorations when the scene
// starts, seasonal templates for what is made later (GetNewTemplate).
class ContentReplacer : public MainRefs {
public:
    struct SpriteToReplace {
        GameEventType gameEventType = GameEventType::none;
        Ref<Image> image;
        std::string newSprite;
        template <class V> static void Fields(V& v) {
            v("gameEventType", &SpriteToReplace::gameEventType);
            v("image", &SpriteToReplace::image);
            v("newSprite", &SpriteToReplace::newSprite);
        }
    };
    struct TemplateToReplace {
        GameEventType gameEventType = GameEventType::none;
        TemplateRef defaultTemplate;
        TemplateRef newTemplate;
        template <class V> static void Fields(V& v) {
            v("gameEventType", &TemplateToReplace::gameEventType);
            v("defaultTemplate", &TemplateToReplace::defaultTemplate);
            v("newTemplate", &TemplateToReplace::newTemplate);
        }
    };
    struct DecorationToShow {
        GameEventType gameEventType = GameEventType::none;
        Ref<GameObject> decoration;
        template <class V> static void Fields(V& v) {
            v("gameEventType", &DecorationToShow::gameEventType);
            v("decoration", &DecorationToShow::decoration);
        }
    };

    std::vector<SpriteToReplace> spritesToReplaceList;
    std::vector<TemplateToReplace> templatesToReplaceList;
    std::vector<DecorationToShow> decorationsToShowList;

    void Start() override;
    void ReplaceSpritesContent();
    void ShowSceneObjects();
    // The template to use now for `tpl`: its seasonal one while that event is on, else `tpl` itself.
    const TemplateRef& GetNewTemplate(const TemplateRef& tpl) const;

    template <class V> static void Fields(V& v) {
        v("spritesToReplaceList", &ContentReplacer::spritesToReplaceList);
        v("templatesToReplaceList", &ContentReplacer::templatesToReplaceList);
        v("decorationsToShowList", &ContentReplacer::decorationsToShowList);
    }

private:
    bool IsOn(GameEventType type) const;
};

} // namespace rh
