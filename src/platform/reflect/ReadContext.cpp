/*
 * Collects the problems found while one unit of authored JSON is read, each with the place it
 * concerns. PathScope objects grow and shrink path_, Pointer renders it, and every problem goes
 * through Push, which caps the list. ResolveDeferred runs once the unit is built and sets
 * overridePointer_, so late errors still name the spot where the reference was read.
 */
#include "platform/reflect/ReadContext.h"

#include "platform/text/Printable.h"

#include <algorithm>

namespace rh {

std::string JsonPointerToken(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Output is not scanned again, so escapes can't be escaped twice: "a/b~c" gives "a~1b~0c".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ReadContext::Pointer() const {
    if (!overridePointer_.empty())
        return overridePointer_;
    if (path_.empty())
        return "";
    // Appended piece by piece: `"/" + segment` trips GCC 12's false -Wrestrict at -O3.
    std::string p;
    for (auto& s : path_) {
        p += '/';
        p += JsonPointerToken(s);
    }
    return p;
}

void ReadContext::Push(std::string line) {
    // Problem 201 is replaced by the notice, which brings the size to 201; later ones then match
    // neither branch and are dropped.
    if (errors_.size() < kMaxErrors)
        errors_.push_back(std::move(line));
    else if (errors_.size() == kMaxErrors)
        errors_.push_back(file_ + ": more problems follow; only the first " + std::to_string(kMaxErrors) +
                          " are listed");
}

void ReadContext::ErrorAt(const std::string& pointer, const std::string& message) {
    Push(file_ + ": " + SingleLine(pointer + ": " + message));
}

void ReadContext::AddReported(const std::string& lines) {
    for (size_t start = 0; start < lines.size();) {
        // Without a final newline find gives npos, which min turns into the end of the text. Blank
        // lines are skipped.
        size_t end = std::min(lines.find('\n', start), lines.size());
        if (end > start)
            Push(lines.substr(start, end - start));
        start = end + 1;
    }
}

void ReadContext::ResolveDeferred(const ReferenceScope& scope) {
    // Moved out first, so a callback that defers again doesn't grow the vector being walked; its
    // entry waits for the next call.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& d : pending) {
        // An empty override counts as none, so the root needs "/" here.
        overridePointer_ = d.pointer.empty() ? "/" : d.pointer;
        d.fn(scope, *this);
    }
    overridePointer_.clear();
}

const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

} // namespace rh
