/*
 * Holds typed settings in memory and mirrors them to a text file with one key=type:value line per
 * setting. Setters go through Put, which calls Changed when a value differs, and FilePreferences
 * answers Changed by writing the whole map again through Save. Its constructor runs Load, where
 * Parse rebuilds the map from the text that Serialize writes and skips damaged lines with a
 * report. A file that exists but cannot be read sets unreadable_, which blocks later saves.
 */
#include "platform/services/Preferences.h"

#include "platform/io/DataDirectory.h"
#include "platform/io/Log.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace rh {

// ---- MemoryPreferences ----

namespace {

// Null means either a missing key or a value of another type, so the getters return their default
// in both cases: a key stored as int 3 gives GetFloat its default, not 3.0.
template <class T> const T* Find(const PreferenceMap& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(values_, key);
    return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(values_, key);
    return v ? *v : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(values_, key);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void MemoryPreferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPreferences::Put(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The comparison includes the stored type, so putting float 1.0 over int 1 is a change and
        // replaces the type as well.
        if (it->second == value)
            return; // unchanged: nothing to write
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    Changed();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    Changed();
}

void MemoryPreferences::DeleteAll() {
    values_.clear();
    // Unlike DeleteKey, this reports a change even when there was nothing to delete.
    Changed();
}

// ---- the file format ----

namespace {

// A raw line break would split the record, so it is escaped. '=' is escaped in keys alone, because
// the first unescaped one ends the key while a value runs to the end of the line: key "a=b" with
// int 5 becomes a\=b=int:5.
void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            // Parse strips a raw carriage return from the end of a line, so an unescaped one
            // closing a string value would be lost.
            out += "\\r";
            break;
        case '=':
            out += isKey ? "\\=" : "=";
            break;
        default:
            out += c;
        }
    }
}

// Reads escaped text from `line` at `pos` up to an unescaped `stop` (or the end when stop is 0).
// Returns nothing on a bad escape; leaves `pos` on the stop character.
std::optional<std::string> ReadEscaped(std::string_view line, size_t& pos, char stop) {
    std::string out;
    while (pos < line.size() && !(stop && line[pos] == stop)) {
        char c = line[pos++];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash with nothing after it is a bad escape.
        if (pos == line.size())
            return std::nullopt;
        switch (line[pos++]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '=':
            out += '=';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops before the end and is refused, as are an
    // empty text, a leading space and a value out of range.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

template <class T> void AppendNumber(std::string& out, T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest form that reads back as the same float, so
    // 0.1f is stored as 0.1. The result does not depend on the locale.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? ptr : buffer);
}

} // namespace

std::string FilePreferences::Serialize(const PreferenceMap& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        AppendEscaped(out, key, true);
        if (const int* i = std::get_if<int>(&value)) {
            out += "=int:";
            AppendNumber(out, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += "=float:";
            AppendNumber(out, *f);
        } else {
            out += "=string:";
            AppendEscaped(out, std::get<std::string>(value), false);
        }
        out += '\n';
    }
    return out;
}

PreferenceMap FilePreferences::Parse(std::string_view text,
                                     const std::function<void(int line, std::string_view what)>& onError) {
    PreferenceMap values;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        // When no newline is left, find gives npos and substr takes the rest, so a last line
        // without a line break is read too.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank lines are skipped, so reported numbers match the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') // edited on another system
            line.remove_suffix(1);
        if (line.empty())
            continue;

        // For "vol=float:0.5" the key ends with pos 3 on '='. The search for the colon starts at 4
        // and finds it at 9, which leaves "float" as the type and "0.5" as the raw value.
        size_t pos = 0;
        auto key = ReadEscaped(line, pos, '=');
        if (!key) {
            onError(lineNumber, "bad escape in the key");
            continue;
        }
        // Reaching the end means the line has no unescaped '='.
        if (pos == line.size()) {
            onError(lineNumber, "expected key=type:value");
            continue;
        }
        // The first colon after '=' ends the type, so later ones belong to the value: "string:a:b"
        // holds "a:b".
        const size_t colon = line.find(':', ++pos);
        if (colon == std::string_view::npos) {
            onError(lineNumber, "expected key=type:value");
            continue;
        }
        const std::string_view type = line.substr(pos, colon - pos);
        const std::string_view raw = line.substr(colon + 1);
        if (type == "int") {
            // Assignment lets a later valid line replace an earlier one with the same key; a
            // damaged duplicate leaves the earlier value in place.
            if (auto v = ParseNumber<int>(raw))
                values[*key] = *v;
            else
                onError(lineNumber, "not a 32-bit integer");
        } else if (type == "float") {
            if (auto v = ParseNumber<float>(raw))
                values[*key] = *v;
            else
                onError(lineNumber, "not a number");
        } else if (type == "string") {
            size_t at = 0;
            if (auto v = ReadEscaped(raw, at, 0))
                values[*key] = std::move(*v);
            else
                onError(lineNumber, "bad escape in the value");
        } else {
            onError(lineNumber, "unknown type (expected int, float or string)");
        }
    }
    return values;
}

// ---- FilePreferences ----

FilePreferences::FilePreferences(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void FilePreferences::Load() {
    std::string error;
    bool missing = false;
    const auto text = ReadWholeFile(file_, &error, &missing);
    if (!text) {
        // A missing file is normal: the map stays empty and saving stays allowed, so the first
        // change can create the file.
        if (!missing) {
            unreadable_ = true;
            Log::Error("Preferences: " + error + "; keeping them in memory and leaving the file alone");
        }
        return;
    }
    int bad = 0;
    // The parsed map is assigned directly and not through Put, so loading does not itself trigger
    // a save.
    MutableValues() = Parse(*text, [&](int line, std::string_view what) {
        ++bad;
        Log::Error(file_.string() + ":" + std::to_string(line) + ": " + std::string(what) + "; line skipped");
    });
    if (bad == 0)
        return;
    // The skipped lines are gone from the next rewrite; the file as it was stays beside it.
    std::filesystem::path copy = file_;
    copy += ".bad";
    if (!WriteFileAtomically(copy, *text, &error))
        Log::Error("Preferences: cannot keep a copy of the damaged file: " + error);
}

bool FilePreferences::Save() {
    // Writing now would replace contents that were not loaded with just the values set since the
    // start.
    if (unreadable_) {
        Log::Error("Preferences: " + file_.string() + " could not be read, so it is not overwritten");
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(file_, Serialize(Values()), &error)) {
        Log::Error("Preferences: " + error);
        return false;
    }
    return true;
}

void FilePreferences::Changed() {
    // The result can be dropped: Save has logged a failure, the value stays in memory, and the
    // next change writes the whole map again.
    Save();
}

} // namespace rh
