// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/ghostscript_arguments.h"

#include "settings/pdf_encryption.h"
#include "settings/security_choice.h"
#include "settings/setting_lists.h"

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

// Ghostscript 10.0 writes a 2.0 file without its document information, so
// it writes 1.7 and the post-pass gives the file its 2.0 header.
std::string CompatibilityLevel(const ConversionSettings& settings, SecurityVariant variant) {
    const std::string level = WrittenVersion(settings, variant);
    return level == "2.0" ? "1.7" : level;
}

std::string PresetName(int32_t outputParam) {
    return kOutputOptimizations[ListIndex(kOutputOptimizations.size(), outputParam)].preset;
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
    const auto encryption = EncryptionFor(variant, s);
    if (encryption && !EncryptsAfterGhostscript(variant, s)) {
        args.push_back("-sUserPassword=" + encryption->userPassword);
        args.push_back("-sOwnerPassword=" + encryption->ownerPassword);
        if (encryption->permissions)
            args.push_back("-dPermissions=" + std::to_string(*encryption->permissions));
        args.push_back("-dKeyLength=128");
        args.push_back("-dEncryptionR=3");
    }
    if (ChosenCompatibility(s).archive) {
        // A job that cannot conform stops with an error instead of quietly
        // becoming an ordinary PDF.
        args.push_back("-dPDFA=2");
        args.push_back("-dPDFACompatibilityPolicy=2");
        args.push_back("-sColorConversionStrategy=RGB");
        args.push_back("--permit-file-read=" + folders.outputIntentProfile);
    }
    args.push_back("-sOutputFile=" + EscapeOutputFileName(outputPath));
    // Level and preset only take effect before the first file operand.
    args.push_back("-dCompatibilityLevel=" + CompatibilityLevel(s, variant));
    args.push_back("-dPDFSETTINGS=/" + PresetName(s.preset));
    args.push_back(pdfmarkPath);
    args.push_back("-c");
    args.push_back(kSetPdfWrite);
    // Block-buffered standard input: Ghostscript asks for whole buffers
    // instead of a byte at a time.
    args.push_back("-_");
    return args;
}
