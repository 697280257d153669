// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/security_rules.h"

#include "settings/password_limits.h"
#include "settings/security_choice.h"
#include "settings/setting_lists.h"
#include "settings/settings_keys.h"
#include "ui/password_check.h"

namespace {

// Decides what the password and permission form means for the settings record, without touching a
// window. Settings are turned into a form, single clicks are stored as 0 or 1, and OK or Cancel
// settles the record. On OK the flags and permissions are written first, then ApplyPassword runs
// for each password, because it reads its flag from the record and may clear it there. Errors come
// back as optional text, and no text means success.
int32_t AsFlag(bool checked) {
    return checked ? 1 : 0;
}

// The four messages of one password, in the order the checks run; the
// readers' limits (PasswordRefusal), checked last, name the same password.
struct PasswordMessages {
    // Tells PasswordRefusal which of the two passwords it is judging.
    PasswordRole role;
    const char* mismatch;
    const char* empty;
    const char* space;
    const char* illegal;
};

constexpr PasswordMessages kOpenMessages = {
    PasswordRole::Open,
    "The specified Open Document Password does not match.",
    "Please set your Open Document Password.",
    "Your Open Document Password contains Space.\nPassword must be Letters, Digits or Symbols.",
    "Your Open Document Password contains illegal character.\nPassword must be Letters, Digits "
    "or Symbols.",
};

constexpr PasswordMessages kOwnerMessages = {
    PasswordRole::Owner,
    "The specified Owner Password does not match.",
    "Please set your Owner Password.",
    "Your Owner Password contains Space.\nPassword must be Letters, Digits or Symbols.",
    "Your Owner Password contains illegal character.\nPassword must be Letters, Digits or "
    "Symbols.",
};

std::optional<std::string> CheckPassword(const std::string& password, const std::string& repeat,
                                         EncryptionMethod method,
                                         const PasswordMessages& messages) {
    // The comparison comes before the test for empty text, so "" with repeat "x" reports a
    // mismatch, while "" with "" reports a missing password.
    if (password != repeat) return messages.mismatch;
    if (password.empty()) return messages.empty;
    switch (CheckPasswordChars(password)) {
        case PasswordChars::SpaceFound:
            return messages.space;
        case PasswordChars::IllegalCharacter:
            return messages.illegal;
        case PasswordChars::Acceptable:
            break;
    }
    // Reached only with matching, non-empty text of acceptable characters; the answer here also
    // depends on the encryption method.
    return PasswordRefusal(messages.role, method, password);
}

// Runs one password's checks when its flag is exactly 1: on success the
// password is stored, on failure the flag drops to 0.
std::optional<std::string> ApplyPassword(int32_t& flag, std::string& stored,
                                         const std::string& password, const std::string& repeat,
                                         EncryptionMethod method,
                                         const PasswordMessages& messages) {
    // With the box unticked the typed texts are ignored: they cannot hold up OK, and the password
    // stored earlier stays.
    if (flag != 1) return std::nullopt;
    auto error = CheckPassword(password, repeat, method, messages);
    if (error) {
        // Only the flag changes on failure; the previously stored password is left alone.
        flag = 0;
    } else {
        stored = password;
    }
    return error;
}

std::optional<std::string> RepeatWarning(const std::string& password, const std::string& repeat,
                                         const char* warning) {
    // Two empty texts count as equal, so leaving an untouched repeat field gives no warning. A
    // missing password is reported on OK.
    if (password == repeat) return std::nullopt;
    return warning;
}

}  // namespace

SecurityForm SecurityFormFromSettings(const ConversionSettings& s) {
    SecurityForm form;
    form.always = CountsAsChecked(s, &ConversionSettings::keepPermissions);
    // The repeat gets the stored password too, so a form the user did not touch passes the
    // comparison on OK.
    form.openPassword = form.openPasswordRepeat = s.openPassword;
    form.ownerPassword = form.ownerPasswordRepeat = s.ownerPassword;
    form.openPasswordRequired = CountsAsChecked(s, &ConversionSettings::useOpenPassword);
    form.ownerPasswordRequired = CountsAsChecked(s, &ConversionSettings::useOwnerPassword);
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        form.permissions[i] = CountsAsChecked(s, kPermissions[i].field);
    // The form carries the method as a plain list position, the type the view selects by.
    form.encryptionMethod = static_cast<int>(ChosenEncryptionMethod(s));
    return form;
}

SecurityEnabling SecurityEnablingOf(const ConversionSettings& settings) {
    // The values are matched by position: the open password's flag first, then the owner's, as
    // SecurityEnabling declares its fields.
    return {CountsAsChecked(settings, &ConversionSettings::useOpenPassword),
            CountsAsChecked(settings, &ConversionSettings::useOwnerPassword)};
}

void StoreOpenPasswordRequired(ConversionSettings& settings, bool checked) {
    settings.useOpenPassword = AsFlag(checked);
}

void StoreOwnerPasswordRequired(ConversionSettings& settings, bool checked) {
    settings.useOwnerPassword = AsFlag(checked);
}

void StorePermissionsAlways(ConversionSettings& settings, bool checked) {
    settings.keepPermissions = AsFlag(checked);
}

void StoreEncryptionMethod(ConversionSettings& settings, int selection) {
    // The list position goes into the record as it is; ChosenEncryptionMethod turns it back into a
    // method.
    settings.encryptionMethod = selection;
}

std::optional<std::string> OpenRepeatWarning(const SecurityForm& form) {
    return RepeatWarning(form.openPassword, form.openPasswordRepeat,
                         "The specified Open Passwords do not match.");
}

std::optional<std::string> OwnerRepeatWarning(const SecurityForm& form) {
    return RepeatWarning(form.ownerPassword, form.ownerPasswordRepeat,
                         "The specified Owner Passwords do not match.");
}

std::optional<std::string> ApplySecurityOk(ConversionSettings& s, const SecurityForm& form) {
    // This looks at the form's boxes and must stay ahead of the first store, so that a refusal
    // leaves the record as it was.
    if (ChosenCompatibility(s).archive && (form.openPasswordRequired || form.ownerPasswordRequired))
        return kArchiveForbidsPasswords;
    s.keepPermissions = AsFlag(form.always);
    // Permissions are stored whether or not an owner password is required, and they stay stored if
    // a password check below fails.
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        s.*kPermissions[i].field = AsFlag(form.permissions[i]);
    // The clicks have stored these flags already, but an earlier failed OK may have dropped one to
    // 0 while its box stayed ticked. Writing them again from the form makes the next OK check that
    // password again.
    s.useOpenPassword = AsFlag(form.openPasswordRequired);
    s.useOwnerPassword = AsFlag(form.ownerPasswordRequired);

    // Taken from the record, where the list stores each pick at once; the form's own
    // encryptionMethod is not used here.
    const EncryptionMethod method = ChosenEncryptionMethod(s);
    // A failure here returns before the owner password is looked at, so only one message is shown
    // at a time. If the open password passes and the owner's does not, the open password is
    // already stored with its flag at 1, and only the owner flag drops to 0.
    if (auto error = ApplyPassword(s.useOpenPassword, s.openPassword, form.openPassword,
                                   form.openPasswordRepeat, method, kOpenMessages)) {
        return error;
    }
    return ApplyPassword(s.useOwnerPassword, s.ownerPassword, form.ownerPassword,
                         form.ownerPasswordRepeat, method, kOwnerMessages);
}

void ApplySecurityCancel(ConversionSettings& settings) {
    // Example: ticking the box stores 1 at once; Cancel with no stored password puts it back to 0.
    // With a stored password the flag stays as it is. Text typed into the edits does not count, as
    // only OK stores it.
    if (CountsAsChecked(settings, &ConversionSettings::useOpenPassword) &&
        settings.openPassword.empty()) {
        settings.useOpenPassword = 0;
    }
    if (CountsAsChecked(settings, &ConversionSettings::useOwnerPassword) &&
        settings.ownerPassword.empty()) {
        settings.useOwnerPassword = 0;
    }
}
