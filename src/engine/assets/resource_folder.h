// Where content files are found: the generated-asset overlay of the build first, then the
// content folder (chosen by --content, else installed beside the executable, else the source
// tree's). Content paths are relative and can never leave these folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class ResourceFolder {
public:
    ResourceFolder() = default;

    // The --content choice; the overlay is still searched before it.
    void SetContentDir(std::filesystem::path dir);
    // Exactly these folders, in this order, no overlay and no discovery (tests and tools).
    void SetFolders(std::vector<std::filesystem::path> folders);
    // Back to the overlay plus the discovered content folder.
    void ResetFolders();

    // The folders searched, in order; only existing ones unless set explicitly.
    const std::vector<std::filesystem::path>& Folders() const;

    // The file `<folder>/<path><extension>` of the first folder that has it. `extension` may be
    // given with or without the dot. A path that is not a safe content path is refused with a
    // warning.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 std::string_view extension) const;

    // A content path: '/'-separated names, no empty, "." or ".." segment, no backslash, not
    // absolute, no drive colon, not empty.
    static bool IsSafePath(std::string_view path);

    // The content folder installed beside an executable in `exeDir`:
    // `<exeDir>/../share/tideline/content`, else `<exeDir>/content`.
    static std::optional<std::filesystem::path> InstalledContentDir(
        const std::filesystem::path& exeDir);

private:
    void Discover() const;

    std::optional<std::filesystem::path> contentDir_;
    bool explicitFolders_ = false;
    mutable bool discovered_ = false;
    mutable std::vector<std::filesystem::path> folders_;
};

}  // namespace engine
