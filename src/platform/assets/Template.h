#pragma once
#include "platform/assets/ContentLimits.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>

namespace rh {

// An object template (authored in content/templates/). Its prototype is a built hierarchy that never
// joins a scene: copies are made from it, and its components can be read without instantiating.
class Template {
public:
    explicit Template(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    GameObject* prototype() const { return prototype_.get(); }
    bool IsReady() const { return prototype_ != nullptr; }
    template <class T> T* GetComponent() const {
        return prototype_ ? prototype_->GetComponent<T>() : nullptr;
    }
    bool CompareTag(std::string_view tag) const { return prototype_ && prototype_->CompareTag(tag); }
    // What one copy makes, copies of nested templates counted in full; known once the template is ready.
    const ObjectCensus& census() const { return census_; }

private:
    friend class AssetDatabase;
    std::string name_;
    std::unique_ptr<GameObject> prototype_;
    ObjectCensus census_;
};

// A field that names a template.
struct TemplateRef {
    std::shared_ptr<Template> tpl;
    explicit operator bool() const { return tpl && tpl->IsReady(); }
    Template* operator->() const { return tpl.get(); }
    Template* get() const { return tpl.get(); }
    bool operator==(const TemplateRef& o) const { return tpl == o.tpl; }
};

template <> struct Codec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& v, ReadContext& ctx);
    static Json Write(const TemplateRef& v, WriteContext&) { return v.tpl ? Json(v.tpl->name()) : Json(); }
    static void Copy(TemplateRef& d, const TemplateRef& s, CopyContext&) { d = s; }
};

} // namespace rh
