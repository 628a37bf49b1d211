// Opening web links in the player's browser: the URL check, the backends, and the service.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for http:// or https:// URLs (scheme in any case) with a host, made only of the
// printable ASCII characters a URL may contain. Everything else (other schemes, relative
// text, a leading '-', whitespace, control or non-ASCII bytes, backslashes) is false.
bool IsOpenableUrl(std::string_view url);

// Hands a URL to whatever shows it. Backends receive only URLs that passed IsOpenableUrl.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the URL could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

// Keeps every URL and reports success; the default backend, used by tests and headless runs.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Urls() const { return urls_; }
    void Clear() { urls_.clear(); }

private:
    std::vector<std::string> urls_;
};

// Starts `program URL` (xdg-open by default) through posix_spawnp with an argv array, never a
// shell, and returns without waiting. A detached thread blocks in waitpid on that one child,
// so it never lingers as a zombie and no SIGCHLD handler or disposition is touched.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open");
    bool Open(const std::string& url) override;

private:
    std::string program_;
};

// What the game calls: checks the URL, refuses bad ones with one warning, forwards the rest.
class UrlOpenerService {
public:
    UrlOpenerService();
    explicit UrlOpenerService(std::unique_ptr<UrlOpener> backend);

    // A null backend puts a fresh RecordingUrlOpener in place.
    void SetBackend(std::unique_ptr<UrlOpener> backend);
    UrlOpener& Backend() { return *backend_; }

    // False when the URL is refused or the backend could not open it.
    bool OpenUrl(std::string_view url);

private:
    std::unique_ptr<UrlOpener> backend_;
};

}  // namespace engine
