/*
 * Enters the UI component types into the shared TypeRegistry, once per process, each paired with
 * the name it is registered under.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragPanGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/PinchZoomGesture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchoredPanel.h"

namespace rh {

void RegisterUiComponents() {
    // The flag is raised before the registrations, so repeated calls return without touching the
    // registry.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    // Each type must be complete here, hence the widget headers above; Graphic arrives through
    // Text.h. A new UI component needs its own line in this list to be registered with the others.
    r.RegisterComponent<RectTransform>("RectTransform");
    r.RegisterComponent<Canvas>("Canvas");
    r.RegisterComponent<Graphic>("Graphic");
    r.RegisterComponent<Image>("Image");
    r.RegisterComponent<Text>("Text");
    r.RegisterComponent<Button>("Button");
    r.RegisterComponent<Slider>("Slider");
    r.RegisterComponent<RectMask>("RectMask");
    r.RegisterComponent<LayoutGroup>("LayoutGroup");
    r.RegisterComponent<ScrollRect>("ScrollRect");
    r.RegisterComponent<WorldAnchoredPanel>("WorldAnchoredPanel");
    r.RegisterComponent<LocalizedText>("LocalizedText");
    r.RegisterComponent<DragPanGesture>("DragPanGesture");
    r.RegisterComponent<PinchZoomGesture>("PinchZoomGesture");
}

} // namespace rh
