#pragma once
#include "platform/time/DateTime.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rh {

using AnalyticsValue = std::variant<std::string, int, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

// Named events with parameters. The API key comes from settings and is never written anywhere.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Activate(const std::string& apiKey, int sessionTimeoutSeconds) = 0;
    virtual void Report(std::string_view name, const AnalyticsParams& params) = 0;
    virtual void Flush() = 0;
};

class NullAnalytics final : public IAnalytics {
public:
    void Activate(const std::string&, int) override {}
    void Report(std::string_view, const AnalyticsParams&) override {}
    void Flush() override {}
};

// Keeps every call for tests to read.
class RecordingAnalytics final : public IAnalytics {
public:
    struct Entry {
        std::string name;
        AnalyticsParams params;
    };
    void Activate(const std::string& apiKey, int sessionTimeoutSeconds) override {
        activations.push_back({apiKey, sessionTimeoutSeconds});
    }
    void Report(std::string_view name, const AnalyticsParams& params) override {
        reports.push_back({std::string(name), params});
    }
    void Flush() override { ++flushes; }

    std::vector<std::pair<std::string, int>> activations;
    std::vector<Entry> reports;
    int flushes = 0;
};

// Appends one JSON object per event to <data dir>/analytics.jsonl:
//   {"time":"…Z","session":1,"name":"level_start","params":{"level":3}}
// Events wait in memory until the service is activated (with or without a key) and flushed. A new session
// begins with the first report and whenever reports are more than the session timeout apart (UTC time, which
// follows the simulated clock in headless runs).
class FileAnalytics final : public IAnalytics {
public:
    static constexpr size_t kMaxPending = 10000; // beyond this the oldest waiting events are dropped

    explicit FileAnalytics(std::filesystem::path dataDir);
    void Activate(const std::string& apiKey, int sessionTimeoutSeconds) override;
    void Report(std::string_view name, const AnalyticsParams& params) override;
    void Flush() override;

    const std::filesystem::path& file() const { return file_; }
    bool activated() const { return activated_; }
    int session() const { return session_; }

private:
    std::filesystem::path file_;
    bool activated_ = false;
    int sessionTimeout_ = 300;
    int session_ = 0;
    std::optional<DateTime> lastReport_;
    std::deque<std::string> pending_;
};

// The app-analytics SDK: checks its dependencies (the completion may come from another thread), then
// takes events with one integer parameter.
class IAppAnalytics {
public:
    virtual ~IAppAnalytics() = default;
    virtual void CheckDependencies(std::function<void(bool available)> completion) = 0;
    virtual void Report(std::string_view name, std::string_view parameter, int value) = 0;
};

// Install-attribution events with string parameters.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void Report(std::string_view name, const std::map<std::string, std::string>& params) = 0;
};

// The social-network SDK: initialised once; it may cover the game, reported through `visibility`.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> completion, std::function<void(bool gameShown)> visibility) = 0;
    virtual void ActivateApp() = 0;
};

// Desktop builds have none of these SDKs: dependencies report unavailable, reports go nowhere, the
// social SDK initialises at once and never covers the game.
class NullAppAnalytics final : public IAppAnalytics {
public:
    void CheckDependencies(std::function<void(bool)> completion) override {
        if (completion)
            completion(false);
    }
    void Report(std::string_view, std::string_view, int) override {}
};

class NullAttribution final : public IAttribution {
public:
    void Report(std::string_view, const std::map<std::string, std::string>&) override {}
};

class NullSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> completion, std::function<void(bool)>) override {
        initialized_ = true;
        if (completion)
            completion();
    }
    void ActivateApp() override {}

private:
    bool initialized_ = false;
};

} // namespace rh
