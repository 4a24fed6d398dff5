#include "platform/assets/JsonText.h"

#include "platform/assets/ContentLimits.h"
#include "platform/reflect/ReadContext.h"
#include "platform/text/Printable.h"

#include <vector>

namespace rh {

namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, knowing at every moment the JSON pointer of the value
// being read, so that what the parser itself cannot take (a number past a double) is reported where it
// stands, and refusing to open a container past the depth limit.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        Frame& top = open_.back();
        if (top.value->contains(k)) {
            top.key = std::move(k);
            return Fail("the key " + Quoted(top.key) + " is given twice in this object");
        }
        top.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        // The one error the parser raises for a well-formed value: a number beyond a double's range.
        if (dynamic_cast<const Json::out_of_range*>(&e))
            return Fail("number " + token + " is out of range");
        syntaxAt_ = position;
        syntax_ = e.what();
        return false;
    }

    // Where the value being read stands.
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Frame& f = open_[i];
            // An outer array already holds the element that is being read; the innermost one not yet.
            const bool innermost = i + 1 == open_.size();
            p += '/';
            p += f.value->is_array() ? std::to_string(f.value->size() - (innermost ? 0 : 1))
                                     : JsonPointerToken(f.key);
        }
        return p;
    }

    std::string problem_; // a value the text holds but the game cannot take, at its pointer
    std::size_t syntaxAt_ = 0;
    std::string syntax_; // text that is not JSON

private:
    struct Frame {
        Json* value;
        std::string key; // an object's current key
    };

    template <class V> Json* Put(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Frame& top = open_.back();
        if (top.value->is_array()) {
            top.value->emplace_back(std::forward<V>(v));
            return &top.value->back();
        }
        Json& slot = (*top.value)[top.key];
        slot = Json(std::forward<V>(v));
        return &slot;
    }
    bool Open(Json container) {
        if (open_.size() >= kMaxJsonDepth)
            return Fail("arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels here");
        Json* placed = Put(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    bool Fail(std::string message) {
        problem_ = SingleLine(Pointer() + ": " + message);
        return false;
    }

    Json& root_;
    std::vector<Frame> open_;
};

} // namespace

std::optional<nlohmann::json> ParseAuthoredJson(std::string_view text, const std::string& file,
                                                std::string& error) {
    Json doc;
    DocumentBuilder builder(doc);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        // The parser reports through the builder; this only guards against a library that throws.
        builder.syntax_ = e.what();
    }
    if (ok)
        return doc;
    if (!builder.problem_.empty()) {
        error = file + ": " + builder.problem_;
        return std::nullopt;
    }
    // Turn the byte offset into a line and column a designer can find.
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i + 1 < builder.syntaxAt_ && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    std::string what = builder.syntax_;
    if (auto p = what.find("syntax error"); p != std::string::npos)
        what = what.substr(p);
    error = file + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
            ": invalid JSON: " + what;
    return std::nullopt;
}

} // namespace rh
