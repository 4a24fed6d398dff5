/*
 * Checks that an address is an http or https URL and hands it to an external program.
 * RecordingBrowser and DesktopBrowser both ask IsWebUrl before they act, so a refused address is
 * neither recorded nor started. DesktopBrowser::Open relies on Spawn for the process id and then
 * takes over the wait that Spawn leaves to its caller.
 */
#include "platform/services/Browser.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace rh {

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
} // namespace

bool IsWebUrl(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false; // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters.
        return u <= 0x20 || u == 0x7f;
    });
}

bool RecordingBrowser::Open(std::string_view url) {
    if (!IsWebUrl(url))
        return false;
    opened.emplace_back(url);
    return true;
}

std::optional<pid_t> DesktopBrowser::Spawn(std::string_view url) const {
    if (!IsWebUrl(url)) {
        Log::Error("browser: refusing to open \"" + std::string(url) + "\": not an http or https address");
        return std::nullopt;
    }
    // Copies, because argv needs writable, null-terminated strings.
    std::string program = program_;
    std::string arg(url);
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns its error number, so the message comes from rc and not errno.
        Log::Error("browser: cannot start " + program_ + ": " + std::strerror(rc));
        return std::nullopt;
    }
    return pid;
}

bool DesktopBrowser::Open(std::string_view url) {
    auto pid = Spawn(url);
    if (!pid)
        return false;
    // Reaped in the background so the handler never lingers as a zombie.
    std::thread([p = *pid] { waitpid(p, nullptr, 0); }).detach();
    return true;
}

} // namespace rh
