// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_arguments.h"

#include "convert/permissions.h"
#include "convert/setting_lists.h"
#include "convert/settings_keys.h"

namespace {

// Stands in for a folder argument when the folder does not exist, so the
// vector keeps its shape without pointing Ghostscript at a wrong place.
constexpr const char* kNeutralArgument = "-dNOPAUSE";

// Ghostscript's debugging output would be dropped unread, yet producing it
// (with a memory reclaim at each step of start-up) costs a noticeable part
// of a short job; the slot stays, quiet.
constexpr const char* kQuiet = "-dQUIET";

// Harmless where the operator no longer exists (Ghostscript 9.50 and later).
constexpr const char* kSetPdfWrite = "/.setpdfwrite where { pop .setpdfwrite } if";

std::string SearchPathArgument(const GhostscriptFolders& folders) {
    if (folders.searchPath.empty()) return kNeutralArgument;
    std::string argument = "-I";
    for (const std::string& folder : folders.searchPath) {
        argument += folder;
        argument += folders.pathListSeparator;
    }
    return argument;
}

std::string ResourceArgument(const GhostscriptFolders& folders) {
    if (folders.resourceFolder.empty()) return kNeutralArgument;
    return "-sGenericResourceDir=" + folders.resourceFolder;
}

}  // namespace

std::string CompatibilityLevel(int32_t pdfCompatibility, SecurityVariant variant) {
    std::string level =
        kCompatibilityLevels[ListIndex(kCompatibilityLevels.size(), pdfCompatibility)];
    if (variant != SecurityVariant::Plain && level == "1.3") level = "1.4";
    return level;
}

std::string PresetName(int32_t outputParam) {
    return kOutputOptimizations[ListIndex(kOutputOptimizations.size(), outputParam)].preset;
}

int32_t ComputePermissions(const ConversionSettings& s) {
    int32_t value = 0;
    for (const Permission& permission : kPermissions)
        if (CountsAsChecked(s, permission.field) == permission.tickGrants)
            value += permission.pdfBit;
    return value;
}

std::string EscapeOutputFileName(const std::string& path) {
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        if (c == '%') escaped += '%';
        escaped += c;
    }
    return escaped;
}

std::vector<std::string> BuildGhostscriptArguments(SecurityVariant variant,
                                                   const ConversionSettings& s,
                                                   const GhostscriptFolders& folders,
                                                   const std::string& outputPath,
                                                   const std::string& pdfmarkPath) {
    std::vector<std::string> args = {
        "PS2PDF",
        "-dNOPAUSE",
        "-dBATCH",
        "-dSAFER",
        kQuiet,
        "-sDEVICE=pdfwrite",
        SearchPathArgument(folders),
        ResourceArgument(folders),
    };
    if (variant == SecurityVariant::OpenPassword) {
        args.push_back("-sUserPassword=" + s.UserPassword);
        args.push_back("-sOwnerPassword=" + s.UserPassword);
    } else if (variant == SecurityVariant::OwnerAndPermissions) {
        args.push_back(
            "-sUserPassword=" +
            (CountsAsChecked(s, &ConversionSettings::UserPasswordUser) ? s.UserPassword : ""));
        args.push_back("-sOwnerPassword=" + s.OwnerPassword);
        args.push_back("-dPermissions=" + std::to_string(ComputePermissions(s)));
    }
    if (variant != SecurityVariant::Plain) {
        args.push_back("-dKeyLength=128");
        args.push_back("-dEncryptionR=3");
    }
    args.push_back("-sOutputFile=" + EscapeOutputFileName(outputPath));
    // Level and preset only take effect before the first file operand.
    args.push_back("-dCompatibilityLevel=" + CompatibilityLevel(s.PDFCompatibility, variant));
    args.push_back("-dPDFSETTINGS=/" + PresetName(s.OutputParam));
    args.push_back(pdfmarkPath);
    args.push_back("-c");
    args.push_back(kSetPdfWrite);
    // Block-buffered standard input: Ghostscript asks for whole buffers
    // instead of a byte at a time.
    args.push_back("-_");
    return args;
}
