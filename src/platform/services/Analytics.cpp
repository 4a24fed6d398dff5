#include "platform/services/Analytics.h"

#include "platform/io/Log.h"
#include "platform/time/Time.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace rh {

FileAnalytics::FileAnalytics(std::filesystem::path dataDir) : file_(std::move(dataDir) / "analytics.jsonl") {}

void FileAnalytics::Activate(const std::string& apiKey, int sessionTimeoutSeconds) {
    // The file stays on the player's machine: it needs no key. A key, when one is set, is for a
    // service the events would be sent to, and is never written here.
    (void)apiKey;
    activated_ = true;
    sessionTimeout_ = sessionTimeoutSeconds > 0 ? sessionTimeoutSeconds : 300;
}

void FileAnalytics::Report(std::string_view name, const AnalyticsParams& params) {
    DateTime now = Time::UtcNow();
    if (session_ == 0 || (lastReport_ && (now - *lastReport_).TotalSeconds() > sessionTimeout_))
        ++session_;
    lastReport_ = now;

    nlohmann::json p = nlohmann::json::object();
    // A pair, not a structured binding: clang 14 (the fuzz build) cannot capture bindings in a lambda.
    for (const auto& entry : params)
        std::visit([&p, &entry](const auto& v) { p[entry.first] = v; }, entry.second);
    nlohmann::json line = {
        {"time", now.ToIsoString()}, {"session", session_}, {"name", std::string(name)}, {"params", p}};
    pending_.push_back(line.dump());
    while (pending_.size() > kMaxPending)
        pending_.pop_front();
}

void FileAnalytics::Flush() {
    if (!activated_ || pending_.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    for (const auto& line : pending_)
        out << line << '\n';
    out.flush();
    if (!out) {
        Log::Error("analytics: cannot write " + file_.string() + "; events are kept for the next flush");
        return;
    }
    pending_.clear();
}

} // namespace rh
