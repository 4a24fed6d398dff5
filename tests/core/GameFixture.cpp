/*
 * Builds the service objects as scene JSON, joined by commas without enclosing brackets, so that a
 * test can paste them into its own "objects" array.
 */
#include "GameFixture.h"

namespace rh::test {

std::string ServiceObjects(const std::string& skip) {
    static const char* kServices[] = {
        "ResourceManager",   "UI",         "Tutorial",          "ExpeditionTransportManager",
        "AdsHandler",        "Logger",     "SharedObjects",     "ClickablesContainersHandler",
        "ExpeditionHandler", "SoundMusic", "GoldenDropHandler", "AnalyticsEventReporter",
        "GameEventsManager"};
    std::string out;
    for (const char* s : kServices) {
        if (skip == s)
            continue;
        // The comma precedes an entry, so a skipped name leaves no stray one.
        out += std::string(out.empty() ? "" : ",") + R"({"name": ")" + s + R"(", "components": [{"type": ")" +
               s + R"("}]})";
    }
    return out;
}

} // namespace rh::test
