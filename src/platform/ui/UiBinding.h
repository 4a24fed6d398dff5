#pragma once
#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/reflect/Enum.h"
#include "platform/reflect/Fields.h"

#include <span>
#include <string>
#include <vector>

namespace rh {

class GameObject;
struct MethodArg;

// What an authored binding passes to its method: nothing, the control's own value (a slider's), or a
// fixed authored argument.
enum class UiArgument { none, dynamicValue, stringValue, intValue, floatValue, boolValue, objectValue };

template <> struct EnumTraits<UiArgument> {
    static constexpr std::string_view typeName = "UiArgument";
    static std::span<const EnumEntry<UiArgument>> Entries();
};

// An authored call of a registered method by name on every component of `target` that has it — the
// registration animation events use (see docs/components.md).
struct UiBinding {
    Ref<GameObject> target;
    std::string method;
    UiArgument argument = UiArgument::none;
    std::string stringArgument;
    int intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    Ref<GameObject> objectArgument;

    template <class V> static void Fields(V& v) {
        v("target", &UiBinding::target);
        v("method", &UiBinding::method, kFieldRequired);
        v("argument", &UiBinding::argument);
        v("stringArgument", &UiBinding::stringArgument);
        v("intArgument", &UiBinding::intArgument);
        v("floatArgument", &UiBinding::floatArgument);
        v("boolArgument", &UiBinding::boolArgument);
        v("objectArgument", &UiBinding::objectArgument);
    }
};

// Calls every binding in order; a binding whose target is gone or has no such method is reported
// (with `who` naming the control) and skipped. `dynamic` is what a dynamicValue binding receives.
void InvokeBindings(const std::vector<UiBinding>& bindings, const MethodArg& dynamic, const std::string& who);

} // namespace rh
