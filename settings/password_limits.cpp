// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/password_limits.h"

#include <algorithm>

#include "settings/pdf_encryption.h"
#include "settings/security_choice.h"
#include "text/text_decoding.h"

namespace {

// Decides whether the chosen passwords will open the PDF in every reader, and words the message
// when one will not. PasswordsRefusal gets the passwords that the variant really encrypts with
// from EncryptionFor and hands them to PasswordRefusal, which tests the characters and then the
// length. An empty result means no objection, and the first refusal found ends the search.
// YourPassword starts each message, so the user learns which of the two passwords is meant.
std::string YourPassword(PasswordRole role) {
    return role == PasswordRole::Open ? "Your Open Document Password" : "Your Owner Password";
}

bool IsAscii(const std::string& text) {
    // Without the cast, a byte such as 0xC3 is negative where char is signed, and would pass as
    // below 0x80.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Readers take a typed password as UTF-8 (AES-256) or, for RC4, as
// PDFDocEncoding (MuPDF, pdf.js) or UTF-8 (poppler, Ghostscript): only
// ASCII is the same bytes to all of them.
std::optional<std::string> CharacterRefusal(PasswordRole role, EncryptionMethod method,
                                            const std::string& password) {
    if (method == EncryptionMethod::Rc4 && !IsAscii(password))
        return YourPassword(role) +
               " contains a character outside ASCII.\nWith 128-bit RC4, Password must be "
               "Letters, Digits or Symbols: MuPDF and pdf.js read other characters differently "
               "from poppler and Ghostscript, so the PDF would not open in all of them.";
    // Under RC4 only ASCII gets this far, so this test matters for AES-256. A password that
    // ReadableUtf8 does not give back unchanged is refused rather than repaired, since the user
    // would otherwise not know what to type.
    if (ReadableUtf8(password) != password)
        return YourPassword(role) +
               " is not UTF-8 text.\nPassword must be text as it is typed: no reader could open "
               "the PDF with these bytes.";
    return std::nullopt;
}

std::optional<std::string> LengthRefusal(PasswordRole role, EncryptionMethod method,
                                         const std::string& password) {
    // Counts bytes, not characters: exactly 32 bytes pass, but 20 letters "é" take 40 bytes in
    // UTF-8 and are refused.
    if (password.size() <= kLongestPassword) return std::nullopt;
    const std::string limit = std::to_string(kLongestPassword);
    const std::string tooLong = YourPassword(role) + " is too long.\nPassword must be at most " +
                                limit + " bytes (" + limit + " Letters, Digits or Symbols): ";
    if (method == EncryptionMethod::Rc4)
        return tooLong + "128-bit RC4 uses only the first " + limit +
               ", so the rest would protect nothing.";
    return tooLong + "Evince, Okular and the other poppler readers open a 256-bit AES PDF only " +
           "with a password that short.";
}

}  // namespace

std::optional<std::string> PasswordRefusal(PasswordRole role, EncryptionMethod method,
                                           const std::string& password) {
    // A password that fails both tests gets only the character message. The order also means that,
    // for RC4, the length test counts plain ASCII, where one byte is one character.
    if (auto refusal = CharacterRefusal(role, method, password)) return refusal;
    return LengthRefusal(role, method, password);
}

std::optional<std::string> PasswordsRefusal(SecurityVariant variant,
                                            const ConversionSettings& settings) {
    const auto encryption = EncryptionFor(variant, settings);
    // Nothing is encrypted, so passwords still stored in the settings must not stop the job.
    if (!encryption) return std::nullopt;
    const EncryptionMethod method = ChosenEncryptionMethod(settings);
    // When the owner variant does not use the open password, EncryptionFor passes it as empty
    // text, so a stale stored one is not judged.
    if (auto refusal = PasswordRefusal(PasswordRole::Open, method, encryption->userPassword))
        return refusal;
    // With the open password alone, it is the owner's too: one message says it.
    if (variant == SecurityVariant::OpenPassword) return std::nullopt;
    return PasswordRefusal(PasswordRole::Owner, method, encryption->ownerPassword);
}
