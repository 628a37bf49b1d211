// Content folder discovery and safe path resolution.
#include "engine/assets/resource_folder.h"

#include <string>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    // With an error code, a path that can't be examined counts as no directory instead of
    // throwing.
    return fs::is_directory(p, ec);
}

std::optional<fs::path> ExecutableDir() {
    std::error_code ec;
    // On Linux this link leads to the running executable; where it can't be read, the caller goes
    // on to the next choice.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

}  // namespace

void ResourceFolder::SetContentDir(fs::path dir) {
    if (!IsDirectory(dir)) log::Warning("content folder " + dir.string() + " does not exist");
    // A missing folder is still taken. Clearing `discovered_` makes the next Folders() call
    // rebuild the list.
    contentDir_ = std::move(dir);
    explicitFolders_ = false;
    discovered_ = false;
}

void ResourceFolder::SetFolders(std::vector<fs::path> folders) {
    folders_ = std::move(folders);
    explicitFolders_ = true;
    // Keeps Folders() from running Discover(), which would clear the list just given.
    discovered_ = true;
}

void ResourceFolder::ResetFolders() {
    contentDir_.reset();
    explicitFolders_ = false;
    discovered_ = false;
}

const std::vector<fs::path>& ResourceFolder::Folders() const {
    // The search waits for the first use, so a folder chosen before then costs no extra one.
    if (!discovered_) Discover();
    return folders_;
}

void ResourceFolder::Discover() const {
    folders_.clear();
    discovered_ = true;
    const fs::path overlay = TIDELINE_GENERATED_CONTENT_DIR;
    if (IsDirectory(overlay)) folders_.push_back(overlay);

    // The first choice that is set wins: the explicit folder, then the installed one, then the
    // source tree's.
    std::optional<fs::path> content = contentDir_;
    if (!content)
        if (auto exeDir = ExecutableDir()) content = InstalledContentDir(*exeDir);
    if (!content) content = fs::path(TIDELINE_SOURCE_CONTENT_DIR);
    // An explicit --content folder is kept even when missing, so its warning explains the gaps.
    if (contentDir_ || IsDirectory(*content)) {
        // When overlay and content are the same path it is listed once. Paths are compared as
        // written, so two spellings of one folder both stay.
        if (folders_.empty() || folders_.front() != *content) folders_.push_back(*content);
    } else {
        log::Warning("no content folder found (looked beside the executable and in " +
                     content->string() + ")");
    }
}

std::optional<fs::path> ResourceFolder::InstalledContentDir(const fs::path& exeDir) {
    const fs::path candidates[] = {exeDir / ".." / "share" / "tideline" / "content",
                                   exeDir / "content"};
    // Normalizing removes the "..": "/opt/t/bin" gives "/opt/t/share/tideline/content".
    for (const fs::path& c : candidates)
        if (IsDirectory(c)) return c.lexically_normal();
    return std::nullopt;
}

bool ResourceFolder::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The length 3 is needed to include the NUL; a view made from the bare literal would end
    // before it.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    size_t start = 0;
    // `<=` gives a trailing slash one more round: in "a/" the start reaches 2, the size, and the
    // empty segment is refused. For "a" the start also becomes 2, past the size of 1, and the loop
    // ends.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> ResourceFolder::Resolve(std::string_view path,
                                                std::string_view extension) const {
    if (!IsSafePath(path)) {
        log::Warning("refused content path \"" + std::string(path) +
                     "\" (content paths are relative names separated by '/')");
        return std::nullopt;
    }
    std::string name(path);
    // "wav" and ".wav" both turn "Hit" into "Hit.wav"; an empty extension adds nothing.
    if (!extension.empty() && extension.front() != '.') name += '.';
    name += extension;
    // The first folder with a regular file wins, so an overlay file hides a content file of the
    // same name. A directory of that name is passed over.
    for (const fs::path& folder : Folders()) {
        fs::path file = folder / name;
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace engine
