/*
 * Applies seasonal sprites and decorations once at Start, after the base class has started, and
 * answers template lookups whenever asked. All three consult IsOn, which counts every event as off
 * when the level has no manager.
 */
#include "seasonal/ContentReplacer.h"

#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace rh {

void ContentReplacer::Start() {
    MainRefs::Start();
    ReplaceSpritesContent();
    ShowSceneObjects();
}

bool ContentReplacer::IsOn(GameEventType type) const {
    const GameEventsManager* events = Get<GameEventsManager>();
    if (!events) {
        Log::Error("ContentReplacer on \"" + gameObject().name() + "\": the level has no GameEventsManager");
        return false;
    }
    return events->IsEventOn(type);
}

void ContentReplacer::ReplaceSpritesContent() {
    for (const SpriteToReplace& s : spritesToReplaceList)
        if (Image* image = s.image.Get(); image && IsOn(s.gameEventType))
            image->sprite = s.newSprite;
}

void ContentReplacer::ShowSceneObjects() {
    // Decorations whose event is off are deactivated, even if the scene had them active.
    for (const DecorationToShow& d : decorationsToShowList)
        if (GameObject* decoration = d.decoration.Get())
            decoration->SetActive(IsOn(d.gameEventType));
}

const TemplateRef& ContentReplacer::GetNewTemplate(const TemplateRef& tpl) const {
    // The first entry for a template decides, even when its event is off. The result refers into
    // the list or to the argument itself.
    for (const TemplateToReplace& t : templatesToReplaceList)
        if (t.defaultTemplate == tpl)
            return IsOn(t.gameEventType) && t.newTemplate ? t.newTemplate : tpl;
    return tpl;
}

} // namespace rh
