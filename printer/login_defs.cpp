// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/login_defs.h"

#include <charconv>
#include <sstream>

#include "platform/file_system.h"

namespace {

// Reads three account settings and keeps the built-in default for each one that is missing or
// malformed. ReadLoginDefs takes the first two words of each line as key and value, and ReadNumber
// replaces a field only when the whole word is a number in the given base, so "1000x" changes
// nothing. When a key is repeated, its last valid line counts.
template <typename Number>
void ReadNumber(const std::string& text, int base, Number& number) {
    Number read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read, base);
    if (error == std::errc() && end == text.data() + text.size()) number = read;
}

}  // namespace

LoginDefs ReadLoginDefs(const std::string& path) {
    LoginDefs defs;
    const auto content = ReadWholeFile(path);
    std::istringstream lines(content ? *content : std::string());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, value;
        // Blank lines and keys without a value end here; a commented line such as "#UMASK 022"
        // passes but matches no key.
        if (!(words >> key >> value)) continue;
        if (key == "UID_MIN") ReadNumber(value, 10, defs.firstRegularUid);
        if (key == "UID_MAX") ReadNumber(value, 10, defs.lastRegularUid);
        // Only permission bits: a umask can take nothing else away.
        if (key == "UMASK") ReadNumber(value, 8, defs.umask);
    }
    defs.umask &= 0777;
    return defs;
}
