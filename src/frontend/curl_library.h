// libcurl, opened the first time a fetch needs it rather than when the game starts: the library
// and the TLS, Kerberos and directory libraries it brings along cost megabytes of resident
// memory and milliseconds of start-up, and most runs fetch nothing (no feed address is set).
#pragma once

#include <curl/curl.h>

#include <string>

namespace frontend {

// The calls the HTTP backend makes, as the library has them.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
};

// The library, opened and globally initialised once for the process (any thread may ask), or
// null when it cannot be opened; `why` then says why.
const CurlLibrary* OpenCurl(std::string& why);

}  // namespace frontend
