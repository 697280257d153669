// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The dialogs' lists, each in the order of the index stored for
// it. The tables alone say how long a list is, so an index is outside its
// list exactly when the table holds no entry for it; such an index acts as
// the list's first entry.

struct OutputOptimization {
    const char* label;   // what the list shows
    const char* preset;  // Ghostscript's PDFSETTINGS name
};

inline constexpr std::array<OutputOptimization, 5> kOutputOptimizations = {{
    {"Default", "default"},
    {"Screen", "screen"},
    {"eBook", "ebook"},
    {"Print", "printer"},
    {"Prepress", "prepress"},
}};

inline constexpr std::array<const char*, 2> kSaveAsChoices = {"Ask when Creating PDF",
                                                              "Specific Folder"};

inline constexpr std::array<const char*, 3> kAfterFinishedActions = {"Open PDF with Default Viewer",
                                                                     "Email PDF", "DoNothing"};

struct CompatibilityChoice {
    const char* label;  // what the list shows
    const char* level;  // the PDF version of the file
    bool archive;       // PDF/A-2b: Ghostscript's archive mode, never encrypted
};

inline constexpr std::array<CompatibilityChoice, 7> kCompatibilityLevels = {{
    {"1.3", "1.3", false},
    {"1.4", "1.4", false},
    {"1.5", "1.5", false},
    {"1.6", "1.6", false},
    {"1.7", "1.7", false},
    {"2.0", "2.0", false},
    {"PDF/A-2b (archive)", "1.7", true},
}};

// How a PDF with passwords is encrypted, in the PDF Security dialog.
enum class EncryptionMethod { Aes256, Rc4 };
inline constexpr std::array<const char*, 2> kEncryptionMethods = {"256-bit AES",
                                                                  "128-bit RC4 (older readers)"};

// `index` when a list of `listSize` entries holds it, else the first entry.
constexpr int32_t ListIndex(std::size_t listSize, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < listSize ? index : 0;
}
