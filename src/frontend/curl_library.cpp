// The installed libcurl by its soname, its calls looked up once.
#include "frontend/curl_library.h"

#include <optional>

#include "frontend/runtime_library.h"

namespace frontend {

namespace {

// Loads libcurl at run time and fills a table of function pointers for the fetcher. Open leaves
// either a complete table with ok set, or a reason in why; OpenCurl passes it to OpenOnce, which
// hands out the result.
constexpr const char* SONAME = "libcurl.so.4";

using Opened = OpenedLibrary<CurlLibrary>;

Opened Open() {
    Opened opened;
    const std::optional<RuntimeLibrary> curl = RuntimeLibrary::Open(SONAME, opened.why);
    if (!curl) return opened;
    CurlLibrary& l = opened.library;
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first name not found, leaving the later pointers unset, so the table
    // is usable only when ok is set.
    const bool found = curl->Find("curl_global_init", globalInit) &&
                       curl->Find("curl_easy_init", l.easyInit) &&
                       curl->Find("curl_easy_setopt", l.easySetopt) &&
                       curl->Find("curl_easy_perform", l.easyPerform) &&
                       curl->Find("curl_easy_getinfo", l.easyGetinfo) &&
                       curl->Find("curl_easy_cleanup", l.easyCleanup) &&
                       curl->Find("curl_easy_strerror", l.easyStrerror);
    if (!found) {
        opened.why = std::string(SONAME) + " lacks the calls of libcurl 7";
        return opened;
    }
    // Global initialisation must succeed before an easy handle is made. It is needed only here, so
    // its pointer stays out of the table.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        opened.why = "libcurl does not start";
        return opened;
    }
    opened.ok = true;
    return opened;
}

}  // namespace

const CurlLibrary* OpenCurl(std::string& why) { return OpenOnce<CurlLibrary, Open>(why); }

}  // namespace frontend
