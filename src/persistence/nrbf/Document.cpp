/*
 * Resolves library ids and member values against a document's tables and stores text the document
 * has to own.
 */
#include "persistence/nrbf/Document.h"

namespace rh::nrbf {

const Library* Document::FindLibrary(std::int32_t id) const {
    for (const auto& l : libraries)
        if (l.id == id)
            return &l;
    return nullptr;
}

std::uint32_t Document::Target(const Value& v) const {
    if (v.kind == ValueKind::Record)
        return v.a;
    if (v.kind == ValueKind::Reference)
        return FindObject(v.Id());
    return kNoIndex;
}

std::string_view Document::Intern(std::string_view text) {
    // A deque never relocates existing elements when it grows at the end, so views returned
    // earlier stay valid.
    return owned_.emplace_back(text);
}

} // namespace rh::nrbf
