// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/post_pass_plan.h"

#include "convert/ghostscript/ghostscript_arguments.h"
#include "settings/pdf_encryption.h"
#include "settings/security_choice.h"

// Works out whether the PDF needs another pass after Ghostscript and gathers what that pass needs:
// the version, the encryption and the archive texts. It only plans, so the caller has to run the
// request it gets back.
std::optional<PostPassRequest> PlanPostPass(SecurityVariant variant,
                                            const ConversionSettings& settings,
                                            const std::string& jobTitle) {
    PostPassRequest request;
    request.version = WrittenVersion(settings, variant);
    if (EncryptsAfterGhostscript(variant, settings))
        request.aes256 = EncryptionFor(variant, settings);
    if (ChosenCompatibility(settings).archive)
        request.archiveTexts = DocumentTexts(settings, jobTitle);
    // Any difference between the two levels counts, so a pass can be planned with no encryption
    // and no archive texts.
    const bool raisesVersion = request.version != CompatibilityLevel(settings, variant);
    if (!request.aes256 && request.archiveTexts.empty() && !raisesVersion) return std::nullopt;
    return request;
}
