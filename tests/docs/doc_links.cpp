// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/docs/doc_links.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A document as its links see it: the anchors of its headings and its links.
struct Document {
    // Stored without the leading '#' and with any repeat suffix already added, so a link's
    // fragment can be looked up directly.
    std::set<std::string> anchors;
    // Targets exactly as written and in order of appearance, web addresses included; the caller
    // sorts those out.
    std::vector<std::string> links;
};

// The anchor a heading gets on the page, as GitHub makes it: lower case,
// punctuation dropped (letters beyond ASCII kept), spaces become hyphens.
std::string AnchorOf(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        // Works on bytes, so every byte of a UTF-8 letter passes the first test and is kept.
        // "Größe, `Kestrum.dll`" becomes "größe-kestrumdll": the comma, backticks and dot vanish
        // and the space turns into a hyphen.
        if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(byte));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

// Code spans and code blocks hold text that only looks like Markdown.
Document Read(const fs::path& file) {
    static const std::regex kHeading(R"(^#{1,6}\s+(.*?)\s*$)");
    static const std::regex kCodeSpan("`[^`]*`");
    // Matches only the "](target)" tail, so images are checked in the same way as links.
    static const std::regex kLink(R"(\]\(([^)\s]+)\))");
    Document document;
    std::map<std::string, int> seen;
    std::ifstream in(file);
    bool inCodeBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) inCodeBlock = !inCodeBlock;
        // The fence line itself is skipped too, both the one that opens a block and the one that
        // has just closed it.
        if (inCodeBlock || line.starts_with("```")) continue;
        std::smatch heading;
        if (std::regex_match(line, heading, kHeading)) {
            // A second heading of the same text gets "-1", a third "-2".
            const std::string anchor = AnchorOf(heading[1]);
            const int repeats = seen[anchor]++;
            document.anchors.insert(repeats == 0 ? anchor : anchor + "-" + std::to_string(repeats));
        }
        // Spans are removed only for the link search. The heading above is matched on the
        // untouched line, because code inside a heading still counts towards its anchor.
        const std::string text = std::regex_replace(line, kCodeSpan, "");
        for (std::sregex_iterator it(text.begin(), text.end(), kLink), end; it != end; ++it)
            document.links.push_back((*it)[1]);
    }
    return document;
}

bool IsWebAddress(const std::string& target) {
    return target.starts_with("http://") || target.starts_with("https://") ||
           target.starts_with("mailto:");
}

std::vector<fs::path> Documents(const fs::path& root) {
    std::vector<fs::path> files;
    // The root is read without its subfolders, while doc is read to any depth.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    if (fs::is_directory(root / "doc")) {
        for (const auto& entry : fs::recursive_directory_iterator(root / "doc"))
            if (entry.path().extension() == ".md") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> BrokenDocumentLinks(const std::string& root) {
    std::map<fs::path, Document> documents;
    const std::vector<fs::path> files = Documents(root);
    // Canonical keys let "../README.md" seen from doc/ and "README.md" seen from the root meet at
    // the same entry.
    for (const fs::path& file : files) documents[fs::weakly_canonical(file)] = Read(file);
    std::vector<std::string> broken;
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, root).string();
        for (const std::string& link : documents[fs::weakly_canonical(file)].links) {
            if (IsWebAddress(link)) continue;
            const std::size_t hash = link.find('#');
            // Without a '#', hash is npos and the whole link is the path.
            // "doc/guide.md#exit-status" gives "doc/guide.md", and "#notes" gives an empty path,
            // which stands for the file itself.
            const std::string path = link.substr(0, hash);
            const fs::path target =
                fs::weakly_canonical(path.empty() ? file : file.parent_path() / path);
            if (!fs::exists(target)) {
                broken.push_back(name + ": " + link + " (no such file)");
                continue;
            }
            if (hash == std::string::npos) continue;
            // Uses find rather than operator[], which would add an empty document and blur the two
            // reasons reported below.
            const auto document = documents.find(target);
            if (document == documents.end()) {
                broken.push_back(name + ": " + link +
                                 " (a heading in a file that is not a document)");
            } else if (!document->second.anchors.contains(link.substr(hash + 1))) {
                broken.push_back(name + ": " + link + " (no such heading)");
            }
        }
    }
    return broken;
}
