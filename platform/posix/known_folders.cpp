// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/known_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "text/trimmed_text.h"

namespace {

// The base-directory rules ignore relative paths, so only absolute values
// count.
std::optional<std::string> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset too, since its first character is the terminating zero.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// Gives the variable's folder when it is absolute, otherwise underHome below HOME, and nothing
// when HOME is unset or relative as well.
std::optional<std::string> BaseFolder(const char* variable, std::string_view underHome) {
    if (auto folder = AbsoluteFromEnvironment(variable)) return folder;
    auto home = AbsoluteFromEnvironment("HOME");
    if (!home) return std::nullopt;
    return PathInFolder(*home, underHome);
}

// One value of user-dirs.dirs: "$HOME/..." or an absolute path, in double
// quotes.
std::optional<std::string> UserDirValue(std::string_view quoted, const std::string& home) {
    // A lone quote is both front and back, so without the length test size() - 2 would wrap around
    // below.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    const std::string_view path = quoted.substr(1, quoted.size() - 2);
    constexpr std::string_view kHome = "$HOME";
    if (path.starts_with(kHome)) {
        const std::string_view rest = path.substr(kHome.size());
        // The name must end right after $HOME: "$HOMEWORK" leaves "WORK" and is refused, while a
        // bare "$HOME" leaves nothing and means the home folder itself.
        if (!rest.empty() && rest.front() != '/') return std::nullopt;
        // Trailing slashes go because rest brings its own: with HOME as "/home/u/", "$HOME/Docs"
        // becomes "/home/u/Docs".
        std::string base = home;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        return base.append(rest);
    }
    if (path.starts_with('/')) return std::string(path);
    return std::nullopt;
}

// The file is sourced by the shell, so the last valid assignment wins.
std::optional<std::string> DocumentsFromUserDirs(std::string_view content,
                                                 const std::string& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    while (!content.empty()) {
        const auto end = content.find('\n');
        const std::string_view line = Trimmed(content.substr(0, end), " \t\r");
        // A last line without a newline must empty content here, because npos + 1 wraps to 0 and
        // would read the same line forever.
        content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
        if (!line.starts_with(kKey)) continue;
        if (auto value = UserDirValue(line.substr(kKey.size()), home)) found = std::move(value);
    }
    return found;
}

}  // namespace

std::string RunningProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it and is retried at twice the size. Nor does it add a terminating zero, hence
        // the explicit length.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// A fresh account may not have the folder yet; whoever writes settings
// creates it then.
std::optional<std::string> ApplicationDataFolder() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> UserDataFolder() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

// Needs HOME even when XDG_CONFIG_HOME is set, because it expands "$HOME" in user-dirs.dirs and is
// itself the answer when that file is unreadable or holds no valid entry.
std::optional<std::string> DocumentsFolder() {
    auto home = AbsoluteFromEnvironment("HOME");
    if (!home) return std::nullopt;
    if (const auto config = BaseFolder("XDG_CONFIG_HOME", ".config")) {
        if (const auto userDirs = ReadWholeFile(PathInFolder(*config, "user-dirs.dirs"))) {
            if (auto documents = DocumentsFromUserDirs(*userDirs, *home)) return documents;
        }
    }
    return home;
}
