/*
 * Carries out authored calls in two steps per binding: first it collects the target's components
 * whose type has the named method, then it calls them with one argument built from the binding.
 * Called methods may change the very objects being worked on, so what is needed across a call is
 * copied or held weakly. A binding that cannot be resolved is logged and the next one still runs.
 */
#include "platform/ui/UiBinding.h"

#include "platform/io/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

std::span<const EnumEntry<UiArgument>> EnumTraits<UiArgument>::Entries() {
    // Static storage is required, because the returned span points at this array.
    static constexpr EnumEntry<UiArgument> e[] = {
        {UiArgument::none, "none"},          {UiArgument::dynamicValue, "dynamicValue"},
        {UiArgument::stringValue, "string"}, {UiArgument::intValue, "int"},
        {UiArgument::floatValue, "float"},   {UiArgument::boolValue, "bool"},
        {UiArgument::objectValue, "object"}};
    return e;
}

namespace {
MethodArg ArgumentOf(const UiBinding& b, const MethodArg& dynamic) {
    MethodArg a;
    switch (b.argument) {
    case UiArgument::none:
        // The method receives a default-constructed MethodArg.
        break;
    case UiArgument::dynamicValue:
        a = dynamic;
        break;
    case UiArgument::stringValue:
        a.value = b.stringArgument;
        break;
    case UiArgument::intValue:
        a.value = b.intArgument;
        break;
    case UiArgument::floatValue:
        a.value = b.floatArgument;
        break;
    case UiArgument::boolValue:
        a.value = b.boolArgument;
        break;
    case UiArgument::objectValue:
        a.value = b.objectArgument;
        break;
    }
    return a;
}
} // namespace

void InvokeBindings(const std::vector<UiBinding>& bindings, const MethodArg& dynamic,
                    const std::string& who) {
    // A call may destroy the control or rebuild its bindings: work on a copy, through weak references.
    const std::vector<UiBinding> calls = bindings;
    for (const UiBinding& b : calls) {
        GameObject* target = b.target.Get();
        if (!target) {
            Log::Error(who + ": the binding of \"" + b.method + "\" has no target (gone or never set)");
            continue;
        }
        // Collecting the receivers before the first call keeps a method that adds or removes
        // components from disturbing the loop over them. Each is looked up again just before its
        // own call, so one destroyed by an earlier receiver is passed over.
        std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
        for (const auto& c : target->Components())
            if (!c->IsDestroyRequested() && c->type())
                if (const MethodInfo* m = c->type()->FindMethod(b.method))
                    receivers.emplace_back(Ref<Component>(c.get(), c->LifeTokenPtr()), m);
        if (receivers.empty()) {
            Log::Error(who + ": no component of \"" + target->Path() + "\" has a method \"" + b.method +
                       "\"");
            continue;
        }
        const MethodArg arg = ArgumentOf(b, dynamic);
        for (auto& [ref, method] : receivers)
            if (Component* c = ref.Get())
                method->call(*c, arg);
    }
}

} // namespace rh
