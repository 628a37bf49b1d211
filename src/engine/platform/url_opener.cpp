// URL checking and the spawn-based opener.
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters RFC 3986 allows anywhere in a URI (unreserved, reserved, and '%'). Leaving
// out '\\' matters: browsers read it as '/', which would put the host somewhere else than the
// check below saw it.
bool IsUrlCharacter(char c) {
    if (IsAsciiAlpha(c) || IsAsciiDigit(c)) return true;
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsValidPort(std::string_view port) {
    // An empty port is allowed by RFC 3986 and means the default one.
    if (port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!IsAsciiDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

bool IsValidRegisteredName(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && !std::strchr("-._~%", c)) return false;
    return true;
}

// Why `url` may not be opened, or nullptr when it may.
const char* RefusalReason(std::string_view url) {
    if (url.empty()) return "empty";
    for (char c : url)
        if (!IsUrlCharacter(c)) return "character not allowed in a URL";

    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return "not an http or https URL";

    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return "no host";
        for (char c : authority.substr(1, close - 1))
            if (!IsHexDigit(c) && c != ':' && c != '.') return "bad host";
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "bad host";
            port = after.substr(1);
        }
    } else {
        const auto colon = authority.find(':');
        std::string_view host = authority.substr(0, colon);
        if (host.empty()) return "no host";
        if (!IsValidRegisteredName(host)) return "bad host";
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (!IsValidPort(port)) return "bad port";
    return nullptr;
}

// The URL as it may appear in a log line: no control bytes that could forge lines, and short.
std::string LoggableUrl(std::string_view url) {
    constexpr std::size_t MAX_LENGTH = 120;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < MAX_LENGTH; ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    if (url.size() > MAX_LENGTH) out += "...";
    return out;
}

void WaitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
}

}  // namespace

bool IsOpenableUrl(std::string_view url) { return RefusalReason(url) == nullptr; }

bool RecordingUrlOpener::Open(const std::string& url) {
    urls_.push_back(url);
    return true;
}

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The browser should not read the game's terminal, inherit signals the game ignores or
    // blocks, or die with the game on Ctrl-C, so it gets /dev/null as input, default signal
    // handling and its own process group.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    sigdelset(&allSignals, SIGKILL);
    sigdelset(&allSignals, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // glibc reports a failed exec here and has already reaped that child.
        log::Warning("cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }

    try {
        std::thread(WaitForChild, pid).detach();
    } catch (const std::system_error&) {
        // Without a thread the child cannot be reaped later without blocking here; blocking
        // once is better than leaking a zombie per link.
        WaitForChild(pid);
    }
    return true;
}

UrlOpenerService::UrlOpenerService() : backend_(std::make_unique<RecordingUrlOpener>()) {}

UrlOpenerService::UrlOpenerService(std::unique_ptr<UrlOpener> backend) {
    SetBackend(std::move(backend));
}

void UrlOpenerService::SetBackend(std::unique_ptr<UrlOpener> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingUrlOpener>();
}

bool UrlOpenerService::OpenUrl(std::string_view url) {
    if (const char* reason = RefusalReason(url)) {
        log::Warning(std::string("refused to open URL (") + reason + "): \"" + LoggableUrl(url) +
                     "\"");
        return false;
    }
    return backend_->Open(std::string(url));
}

}  // namespace engine
