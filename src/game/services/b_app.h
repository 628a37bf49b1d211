// One game of the cross-promotion feed, as the feed server sends it.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// JSON keys are the field names. Texts come from the network: URLs are checked before use.
struct B_App {
    int32_t Platform = 0;
    std::string Package;
    std::string Title;
    std::string Description;
    std::string URL;
    std::string VideoURL;

    int32_t AppPlatform() const { return Platform; }
    void AppPlatform(int32_t value) { Platform = value; }
    const std::string& AppPackage() const { return Package; }
    void AppPackage(std::string value) { Package = std::move(value); }
    const std::string& AppTitle() const { return Title; }
    void AppTitle(std::string value) { Title = std::move(value); }
    const std::string& AppDescription() const { return Description; }
    void AppDescription(std::string value) { Description = std::move(value); }
    const std::string& AppURL() const { return URL; }
    void AppURL(std::string value) { URL = std::move(value); }

    bool operator==(const B_App&) const = default;
};

// A missing key keeps its default; a key of the wrong type fails the whole record.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(B_App, Platform, Package, Title, Description, URL,
                                                VideoURL)
