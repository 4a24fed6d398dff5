#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rh {

// The small key-value store the game keeps between runs (scene index, sound settings, consent...).
// Each key holds one value of one type; reading it as another type answers the default, and setting
// it with another type replaces it.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes the store out where it has somewhere to go; false when that failed.
    virtual bool Save() = 0;
};

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Kept in memory only: the test double, and the base of the file store.
class MemoryPreferences : public IPreferences {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override { return true; }

    const PreferenceMap& Values() const { return values_; }

protected:
    // Called after every change that altered the store.
    virtual void Changed() {}
    PreferenceMap& MutableValues() { return values_; }

private:
    void Put(std::string_view key, PreferenceValue value);

    PreferenceMap values_;
};

// Kept in a text file, one `key=type:value` line per key, type one of int, float, string. In keys
// and values a backslash escapes itself, `n` (newline) and `r` (carriage return); in keys also `=`.
// Floats are written in their shortest exact form. Every change and every Save() rewrites the whole
// file atomically.
//
// Loading: a missing file is an empty store. A line that cannot be read is logged (file and line) and
// skipped; the other lines are kept, and the file as it was is copied to `<file>.bad` before anything
// rewrites it. A file that exists but cannot be read at all is never overwritten: the store then
// works in memory and Save() fails.
class FilePreferences final : public MemoryPreferences {
public:
    explicit FilePreferences(std::filesystem::path file);

    bool Save() override;
    const std::filesystem::path& File() const { return file_; }

    // The file's text for a set of values, and back (problems go to `onError` with their line number).
    static std::string Serialize(const PreferenceMap& values);
    static PreferenceMap Parse(std::string_view text,
                               const std::function<void(int line, std::string_view what)>& onError);

protected:
    void Changed() override;

private:
    void Load();

    std::filesystem::path file_;
    bool unreadable_ = false;
};

} // namespace rh
