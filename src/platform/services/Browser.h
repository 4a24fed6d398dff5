#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace rh {

// Only absolute http and https addresses with a host, without spaces or control characters.
bool IsWebUrl(std::string_view url);

// Opens web pages in the system browser.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False for an address that is not a web URL, or when no browser could be started.
    virtual bool Open(std::string_view url) = 0;
};

// Refuses everything: headless runs never open windows.
class NullBrowser final : public IBrowser {
public:
    bool Open(std::string_view) override { return false; }
};

// Keeps the web addresses it was asked to open.
class RecordingBrowser final : public IBrowser {
public:
    bool Open(std::string_view url) override;
    std::vector<std::string> opened;
};

// Hands the address to the desktop's URL handler (`xdg-open`) as one argument of a directly started
// program, never through a shell, so no character of the address is interpreted.
class DesktopBrowser final : public IBrowser {
public:
    explicit DesktopBrowser(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(std::string_view url) override;
    // Starts the handler and returns its process id, leaving the wait to the caller; none when the URL
    // is refused or the program cannot be started.
    std::optional<pid_t> Spawn(std::string_view url) const;

private:
    std::string program_;
};

} // namespace rh
