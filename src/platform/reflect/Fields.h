#pragma once
#include <string_view>

namespace rh {

// How a field takes part in authored data.
enum FieldFlags : unsigned {
    kFieldDefault = 0,
    kFieldRequired = 1u << 0, // authored data must give it
    kFieldRuntime = 1u << 1,  // run-time state: dumped, never read from authored data
};

// A record or component lists its fields once, for every visitor (authored-data loader, world dump,
// cloning, save mapping):
//
//   struct NeedResource {
//       CollectablesItemCount collectablesItemCount;
//       int fromLevel = 0;
//       template <class V> static void Fields(V& v) {
//           v("collectablesItemCount", &NeedResource::collectablesItemCount);
//           v("fromLevel", &NeedResource::fromLevel);
//       }
//   };
//
// A derived type calls its base's Fields first: `Base::Fields(v);`. Member pointers of a base class
// are accepted for the derived type.
struct NullFieldVisitor {
    template <class C, class M> void operator()(std::string_view, M C::*, unsigned = kFieldDefault) {}
};

template <class T>
concept HasFields = requires(NullFieldVisitor& v) {
    T::Fields(v);
};

} // namespace rh
