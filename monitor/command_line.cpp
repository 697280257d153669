// SPDX-License-Identifier: AGPL-3.0-or-later
#include "command_line.h"

namespace tavrolmon {

std::u16string QuoteArgument(const std::u16string& argument) {
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        const std::size_t copies = c == u'"' ? 2 * backslashes + 1 : backslashes;
        quoted.append(copies, u'\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote must not be escaped by trailing backslashes.
    quoted.append(2 * backslashes, u'\\');
    quoted += u'"';
    return quoted;
}

std::u16string JobCommandLine(const std::u16string& program, const std::u16string& documentName) {
    // A program path holds no quote, so quoting it alone is enough even under
    // the first argument's simpler rules.
    std::u16string line = u"\"" + program + u"\"";
    if (!documentName.empty()) line += u" --title " + QuoteArgument(documentName);
    return line;
}

bool IsBatchFile(const std::u16string& program) {
    std::u16string name = program.substr(program.find_last_of(u"\\/") + 1);
    name.erase(name.find_last_not_of(u". ") + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos) return false;
    std::u16string extension = name.substr(dot);
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return extension == u".bat" || extension == u".cmd";
}

}  // namespace tavrolmon
