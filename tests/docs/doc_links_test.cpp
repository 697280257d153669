// SPDX-License-Identifier: AGPL-3.0-or-later
// The links between README.md, DEVELOPING.md and the documents in doc/ lead
// to a file and a heading that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/docs/doc_links.h"
#include "tests/support/test_environment.h"

namespace {

using Strings = std::vector<std::string>;

// Comparing the whole list, rather than testing that it is empty, makes a failure print each
// broken link.
TEST(DocLinksTest, TheProjectsDocumentsLinkOnlyToWhatExists) {
    EXPECT_EQ(BrokenDocumentLinks(SCRIVANTO_SOURCE_DIR), Strings{});
}

// Small trees of documents, each with the faults the check must find.
TEST(DocLinksTest, FindsLinksThatLeadNowhere) {
    struct Case {
        const char* name;
        // Path below the temporary root, mapped to the text of the file.
        std::map<std::string, std::string> files;
        // Compared in order: by sorted file path first, then by the position of the link in its
        // file.
        Strings broken;
    };
    // The first case has no faults and guards against false alarms. In the repeated heading case,
    // two "Notes" headings yield "notes" and "notes-1", so of the four links only "#notes-2" is
    // broken.
    const Case cases[] = {
        {"links to files, headings and the web that exist",
         {{"README.md",
           "# Scrivanto\n[guide](doc/guide.md#exit-status) [here](#scrivanto) "
           "![shot](docs/shot.png) [web](https://example.org/x#y)\n"},
          {"doc/guide.md", "## Exit status\n[back](../README.md#scrivanto)\n"},
          {"docs/shot.png", ""}},
         {}},
        {"a missing file and a missing heading",
         {{"README.md", "[gone](doc/gone.md) [moved](doc/guide.md#passwords)\n"},
          {"doc/guide.md", "# Guide\n"}},
         {"README.md: doc/gone.md (no such file)",
          "README.md: doc/guide.md#passwords (no such heading)"}},
        {"headings with punctuation, repeated, and beyond ASCII",
         {{"DEVELOPING.md",
           "## Printing to \"Scrivanto\" on Linux\n## Notes\n## Notes\n## Größe, `Kestrum.dll`\n"
           "[a](#printing-to-scrivanto-on-linux) [b](#notes-1) [c](#größe-kestrumdll) "
           "[d](#notes-2)\n"}},
         {"DEVELOPING.md: #notes-2 (no such heading)"}},
        {"code is not a link or a heading",
         {{"README.md",
           "```sh\n# not a heading\n[x](nowhere.md)\n```\n`[y](nowhere.md)` "
           "[z](#not-a-heading)\n"}},
         {"README.md: #not-a-heading (no such heading)"}},
        {"a heading asked of a file that is not a document",
         {{"README.md", "[shot](docs/shot.png#top)\n"}, {"docs/shot.png", ""}},
         {"README.md: docs/shot.png#top (a heading in a file that is not a document)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a file left by one case cannot satisfy a link in the
        // next.
        TempFolder root;
        for (const auto& [path, text] : c.files) {
            // The parent folders must exist before the file is written; folders that are already
            // there are no error.
            std::filesystem::create_directories(
                std::filesystem::path(root.file(path)).parent_path());
            WriteTextFile(root.file(path), text);
        }
        // An EXPECT lets the remaining cases run after a mismatch, with the trace naming the case
        // that failed.
        EXPECT_EQ(BrokenDocumentLinks(root.path()), c.broken);
    }
}

}  // namespace
