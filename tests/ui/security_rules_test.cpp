// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/security_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "settings/password_limits.h"
#include "settings/security_choice.h"
#include "ui/dialog_templates.h"
#include "ui/password_check.h"
#include "ui/permission_boxes.h"

namespace {

// The ending shared by the messages for a space and for an illegal character, for either password.
const char* const kLegalTail = "\nPassword must be Letters, Digits or Symbols.";

// One password and the verdict expected for it. The name becomes part of the test's name, so it
// must be unique and hold no spaces or punctuation.
struct CharsCase {
    const char* name;
    std::string password;
    PasswordChars expected;
};

class PasswordCharsCheck : public testing::TestWithParam<CharsCase> {};

// The scan goes from the left and stops at the first bad character. In "ab c\tx" the space comes
// before the tab and gives SpaceFound; in "ab\tc x" the tab comes first and gives
// IllegalCharacter.
TEST_P(PasswordCharsCheck, FirstUnacceptableCharacterDecides) {
    EXPECT_EQ(CheckPasswordChars(GetParam().password), GetParam().expected);
}

// The accepted characters run from '!' to '~'. Delete lies just above that range, and the bytes of
// an accented letter in UTF-8 lie above ASCII altogether. 0xFF checks that a high byte is refused
// whether char is signed or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordCharsCheck,
    testing::Values(CharsCase{"AllPrintableAscii", "!Az09~", PasswordChars::Acceptable},
                    CharsCase{"SpaceBeforeIllegal", "ab c\tx", PasswordChars::SpaceFound},
                    CharsCase{"IllegalBeforeSpace", "ab\tc x", PasswordChars::IllegalCharacter},
                    CharsCase{"AccentedLetter", "caf\xC3\xA9", PasswordChars::IllegalCharacter},
                    CharsCase{"Delete", "a\x7F", PasswordChars::IllegalCharacter},
                    CharsCase{"ControlByte", "\x01", PasswordChars::IllegalCharacter},
                    CharsCase{"HighLatinByte", "\xFF", PasswordChars::IllegalCharacter}),
    [](const auto& info) { return info.param.name; });

// A filled-in form with the message and the record expected after OK; no message means OK was
// accepted. userPasswordUser and userPassword are compared with the open password's flag and text,
// userPasswordOwner and ownerPassword with the owner's.
struct OkCase {
    const char* name;
    SecurityForm form;
    std::optional<std::string> message;
    int32_t userPasswordUser;
    int32_t userPasswordOwner;
    std::string userPassword;
    std::string ownerPassword;
};

// Takes the password and its repeat separately, so that a case can make them differ.
SecurityForm OpenOnly(std::string a, std::string b) {
    SecurityForm form;
    form.openPasswordRequired = true;
    form.openPassword = std::move(a);
    form.openPasswordRepeat = std::move(b);
    return form;
}

SecurityForm OwnerOnly(std::string a, std::string b) {
    SecurityForm form;
    form.ownerPasswordRequired = true;
    form.ownerPassword = std::move(a);
    form.ownerPasswordRepeat = std::move(b);
    return form;
}

// Ticks both boxes with matching repeats, so only the content of a password can fail.
SecurityForm Both(std::string open, std::string owner) {
    SecurityForm form = OpenOnly(open, open);
    form.ownerPasswordRequired = true;
    // The chain runs from right to left: the repeat takes over the text, and ownerPassword then
    // copies it from there.
    form.ownerPassword = form.ownerPasswordRepeat = std::move(owner);
    return form;
}

class SecurityOk : public testing::TestWithParam<OkCase> {};

TEST_P(SecurityOk, ChecksInOrderAndDropsTheFailingFlag) {
    ConversionSettings settings;
    // Both old passwords are filled in first, so a case can tell a password that was kept from one
    // that was replaced or emptied.
    settings.openPassword = "oldOpen";
    settings.ownerPassword = "oldOwner";
    const OkCase& c = GetParam();
    EXPECT_EQ(ApplySecurityOk(settings, c.form), c.message);
    EXPECT_EQ(settings.useOpenPassword, c.userPasswordUser);
    EXPECT_EQ(settings.useOwnerPassword, c.userPasswordOwner);
    EXPECT_EQ(settings.openPassword, c.userPassword);
    EXPECT_EQ(settings.ownerPassword, c.ownerPassword);
}

// The longest accepted password, and below it the same with one more character, to test both sides
// of the limit.
const std::string kLongest(kLongestPassword, 'x');
const std::string kTooLong = kLongest + "y";

const std::string kOpenSpace =
    std::string("Your Open Document Password contains Space.") + kLegalTail;
const std::string kOpenIllegal =
    std::string("Your Open Document Password contains illegal character.") + kLegalTail;

// The cases fix the order of the checks. For each password a mismatch comes before emptiness, so
// "" against "x" is a mismatch, and open comes before owner. Both flags are taken from the form
// and only the failing one is dropped: with "a b" and "valid" the open flag ends at 0 and the
// owner flag at 1, yet the owner text stays "oldOwner" because the owner check was never reached.
// With "open1" and an empty owner the open password is already stored when the refusal comes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecurityOk,
    testing::Values(
        OkCase{"NoPasswordsKeepsStoredOnes", SecurityForm{}, std::nullopt, 0, 0, "oldOpen",
               "oldOwner"},
        OkCase{"OpenMismatch", OpenOnly("abc", "abd"),
               "The specified Open Document Password does not match.", 0, 0, "oldOpen", "oldOwner"},
        OkCase{"OpenDiffersOnlyInCase", OpenOnly("Secret", "secret"),
               "The specified Open Document Password does not match.", 0, 0, "oldOpen", "oldOwner"},
        OkCase{"OpenEmpty", OpenOnly("", ""), "Please set your Open Document Password.", 0, 0,
               "oldOpen", "oldOwner"},
        OkCase{"MismatchCheckedBeforeEmpty", OpenOnly("", "x"),
               "The specified Open Document Password does not match.", 0, 0, "oldOpen", "oldOwner"},
        OkCase{"OpenSpace", OpenOnly("a b", "a b"), kOpenSpace, 0, 0, "oldOpen", "oldOwner"},
        OkCase{"OpenIllegal", OpenOnly("caf\xC3\xA9", "caf\xC3\xA9"), kOpenIllegal, 0, 0, "oldOpen",
               "oldOwner"},
        OkCase{"OpenValid", OpenOnly("s3cr#t", "s3cr#t"), std::nullopt, 1, 0, "s3cr#t", "oldOwner"},
        OkCase{"OwnerMismatch", OwnerOnly("x", "y"), "The specified Owner Password does not match.",
               0, 0, "oldOpen", "oldOwner"},
        OkCase{"OwnerEmptyAfterValidOpen", Both("open1", ""), "Please set your Owner Password.", 1,
               0, "open1", "oldOwner"},
        OkCase{"OwnerSpace", OwnerOnly(" x", " x"),
               std::string("Your Owner Password contains Space.") + kLegalTail, 0, 0, "oldOpen",
               "oldOwner"},
        OkCase{"OwnerIllegal", OwnerOnly("x\x7F", "x\x7F"),
               std::string("Your Owner Password contains illegal character.") + kLegalTail, 0, 0,
               "oldOpen", "oldOwner"},
        OkCase{"OpenFailureSkipsOwnerCheck", Both("a b", "valid"), kOpenSpace, 0, 1, "oldOpen",
               "oldOwner"},
        OkCase{"SamePasswordForBothAccepted", Both("same", "same"), std::nullopt, 1, 1, "same",
               "same"},
        OkCase{"Open32CharactersAccepted", OpenOnly(kLongest, kLongest), std::nullopt, 1, 0,
               kLongest, "oldOwner"},
        OkCase{"OpenTooLongForEveryReader", OpenOnly(kTooLong, kTooLong),
               PasswordRefusal(PasswordRole::Open, EncryptionMethod::Aes256, kTooLong), 0, 0,
               "oldOpen", "oldOwner"},
        OkCase{"OwnerTooLongForEveryReader", Both("open1", kTooLong),
               PasswordRefusal(PasswordRole::Owner, EncryptionMethod::Aes256, kTooLong), 1, 0,
               "open1", "oldOwner"}),
    [](const auto& info) { return info.param.name; });

// The form's place of the box that stores `field`.
std::size_t BoxOf(int32_t ConversionSettings::*field) {
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        if (kPermissions[i].field == field) return i;
    // This records the failure without leaving the function. The 0 below only keeps the caller's
    // index in range.
    ADD_FAILURE() << "no permission stores this field";
    return 0;
}

// Each key is stored by the box whose label says what the key means.
TEST(PermissionTable, EachKeyBelongsToTheBoxOfItsMeaning) {
    // Listed in the order of kPermissions. The loop below compares by position, and
    // kPermissionBoxes must follow the same order.
    const std::pair<const char*, const char*> expected[] = {
        {"PermissionsPrint", "Print the document"},
        {"PermissionsHighPrint", "Allow printing in low resolution"},
        {"PermissionsEdit", "Modify the document"},
        {"PermissionsCopy", "Copy text and images"},
        {"PermissionsEditNotes", "Modify comments"},
        {"PermissionsFillAndSign", "Allow filling in form fields"},
        {"PermissionsAccessible", "Allow Screen Readers"},
        {"PermissionsDocAssembly", "Allow changes to the Assembly"},
    };
    // Has to stop the test on a difference, since the loop indexes both tables with one counter.
    ASSERT_EQ(std::size(expected), kPermissions.size());
    for (std::size_t i = 0; i < kPermissions.size(); ++i) {
        EXPECT_STREQ(kPermissions[i].key, expected[i].first);
        std::string label;
        // Finds the label through the control's id. If no check box has that id the label stays
        // empty and the comparison fails.
        for (const TemplateControl& control : SecurityDialogTemplate().controls)
            if (control.id == kPermissionBoxes[i] && control.kind == ControlKind::CheckBox)
                label = control.text;
        EXPECT_EQ(label, expected[i].second) << expected[i].first;
    }
}

TEST(SecurityOk, StoresEveryBoxBeforeTheChecksFail) {
    ConversionSettings settings;
    settings.disallowCopy = 1;
    // An empty password with its box ticked makes OK fail, which is what this test needs.
    SecurityForm form = OpenOnly("", "");
    form.permissions[BoxOf(&ConversionSettings::disallowPrint)] = true;
    form.permissions[BoxOf(&ConversionSettings::allowAssembly)] = true;
    form.always = true;
    // A returned message converts to true, so true means that OK was refused.
    ASSERT_TRUE(ApplySecurityOk(settings, form));
    EXPECT_EQ(settings.disallowPrint, 1);
    // It was 1 before and its box is not ticked in the form, so unticked boxes are written too, as
    // 0.
    EXPECT_EQ(settings.disallowCopy, 0);
    EXPECT_EQ(settings.allowAssembly, 1);
    EXPECT_EQ(settings.keepPermissions, 1);
    EXPECT_EQ(settings.useOpenPassword, 0);
}

// PDF/A forbids encryption: a ticked password box is refused before
// anything is stored, so the dialog stays open as it was.
TEST(SecurityOk, PasswordsAreRefusedWhileTheLevelIsPdfA) {
    // Each form is valid in itself and ticks one of the two password boxes, so the refusal can
    // only come from the level.
    for (const SecurityForm& form : {OpenOnly("Jose1", "Jose1"), OwnerOnly("own", "own")}) {
        ConversionSettings settings;
        settings.compatibility = 6;
        settings.disallowCopy = 1;
        SecurityForm changed = form;
        // The record has 1 here, so storing the form would show as a change to 0.
        changed.permissions[BoxOf(&ConversionSettings::disallowCopy)] = false;
        EXPECT_EQ(ApplySecurityOk(settings, changed), kArchiveForbidsPasswords);
        EXPECT_EQ(settings.useOpenPassword, 0);
        EXPECT_EQ(settings.useOwnerPassword, 0);
        EXPECT_EQ(settings.disallowCopy, 1);

        // The same form is accepted once the level is 4, which shows that it was the level that
        // refused it.
        settings.compatibility = 4;
        EXPECT_EQ(ApplySecurityOk(settings, changed), std::nullopt);
    }
}

// The list shows the stored method, a stray one as AES-256, and a pick is
// stored at once.
// The readers' limits are those of the method chosen in the dialog.
TEST(SecurityOk, RefusesWhatTheChosenMethodsReadersWouldNotOpen) {
    const std::string tooLong(kLongestPassword + 1, 'x');
    for (const auto method : {EncryptionMethod::Aes256, EncryptionMethod::Rc4}) {
        ConversionSettings settings;
        // The method goes into the settings and OwnerOnly sets none in the form, so the expected
        // message depends on OK reading it from the settings.
        StoreEncryptionMethod(settings, static_cast<int>(method));
        EXPECT_EQ(ApplySecurityOk(settings, OwnerOnly(tooLong, tooLong)),
                  PasswordRefusal(PasswordRole::Owner, method, tooLong));
        EXPECT_EQ(settings.useOwnerPassword, 0);
        // The record started without an owner password, and the refused one must not have got in.
        EXPECT_EQ(settings.ownerPassword, "");
    }
}

TEST(SecurityForm, EncryptionMethodShownAndStored) {
    // Pairs of the stored number and the one shown. 0 and 1 show as themselves, while 2 and -1 are
    // unknown and fall back to 0.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& [stored, shown] : cases) {
        ConversionSettings settings;
        settings.encryptionMethod = stored;
        EXPECT_EQ(SecurityFormFromSettings(settings).encryptionMethod, shown) << stored;
    }
    ConversionSettings settings;
    StoreEncryptionMethod(settings, 1);
    EXPECT_EQ(settings.encryptionMethod, 1);
    const auto& controls = SecurityDialogTemplate().controls;
    const auto list = std::find_if(controls.begin(), controls.end(),
                                   [](const auto& c) { return c.id == ctl::kEncryptionMethod; });
    // Must stop the test if the list is missing, as the iterator is dereferenced next.
    ASSERT_NE(list, controls.end());
    const std::vector<std::string> items(list->items.begin(), list->items.end());
    // The order counts, because the shown number is a place in this list: 0 is AES and 1 is RC4.
    EXPECT_EQ(items, (std::vector<std::string>{"256-bit AES", "128-bit RC4 (older readers)"}));
}

// Both flags are set but only the owner password is stored, so Cancel clears the open flag and
// leaves the owner's flag and text alone.
TEST(SecurityCancel, DropsOnlyFlagsWithoutAStoredPassword) {
    ConversionSettings settings;
    settings.useOpenPassword = 1;
    settings.useOwnerPassword = 1;
    settings.ownerPassword = "kept";
    ApplySecurityCancel(settings);
    EXPECT_EQ(settings.useOpenPassword, 0);
    EXPECT_EQ(settings.useOwnerPassword, 1);
    EXPECT_EQ(settings.ownerPassword, "kept");

    settings.useOpenPassword = 2;  // counts as ticked, and has no password either
    ApplySecurityCancel(settings);
    EXPECT_EQ(settings.useOpenPassword, 0);
}

// A stray value ticks every box except those that grant a right.
TEST(SecurityForm, ShowsStrayFlagsAsTheSaferBoxAndPasswordsTwice) {
    ConversionSettings settings;
    // The values 7 and -1 count as ticked, since these boxes demand a password or forbid
    // something. The 2 leaves its box unticked, since ticking it would allow something.
    settings.useOpenPassword = 7;
    settings.disallowComments = -1;
    settings.allowScreenReaders = 2;
    settings.openPassword = "pw";
    const SecurityForm form = SecurityFormFromSettings(settings);
    EXPECT_TRUE(form.openPasswordRequired);
    EXPECT_FALSE(form.ownerPasswordRequired);
    EXPECT_TRUE(form.permissions[BoxOf(&ConversionSettings::disallowComments)]);
    EXPECT_FALSE(form.permissions[BoxOf(&ConversionSettings::disallowCopy)]);
    EXPECT_FALSE(form.permissions[BoxOf(&ConversionSettings::allowScreenReaders)]);
    // The repeat edit is filled from the stored password too, so a dialog opened and confirmed
    // without typing passes the match check.
    EXPECT_EQ(form.openPasswordRepeat, "pw");
}

TEST(SecurityEnabling, EachPasswordFlagGovernsItsOwnControls) {
    ConversionSettings settings;
    // A new record has both flags off, so both groups start disabled.
    EXPECT_FALSE(SecurityEnablingOf(settings).openPasswordEdits);
    EXPECT_FALSE(SecurityEnablingOf(settings).ownerControls);
    // Setting the open flag must not enable the owner's controls. The stray 5 below shows that the
    // owner flag needs only to differ from 0.
    StoreOpenPasswordRequired(settings, true);
    EXPECT_TRUE(SecurityEnablingOf(settings).openPasswordEdits);
    EXPECT_FALSE(SecurityEnablingOf(settings).ownerControls);
    settings.useOwnerPassword = 5;
    EXPECT_TRUE(SecurityEnablingOf(settings).ownerControls);
}

// Each warning looks at its own pair of edits only, so the open difference set here must not show
// up in the owner's warning.
TEST(RepeatWarnings, OnlyWhenTheTwoEditsDiffer) {
    SecurityForm form;
    EXPECT_EQ(OpenRepeatWarning(form), std::nullopt);
    form.openPasswordRepeat = "a";
    EXPECT_EQ(OpenRepeatWarning(form), "The specified Open Passwords do not match.");
    EXPECT_EQ(OwnerRepeatWarning(form), std::nullopt);
    // The comparison minds case, so "A" and "a" differ.
    form.ownerPassword = "A";
    form.ownerPasswordRepeat = "a";
    EXPECT_EQ(OwnerRepeatWarning(form), "The specified Owner Passwords do not match.");
}

}  // namespace
