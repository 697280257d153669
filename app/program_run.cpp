// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/program_run.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/scrivanto_app.h"
#include "convert/conversion_run.h"
#include "platform/background_spool.h"
#include "platform/cancel_cleanup.h"
#include "platform/end_marked_source.h"
#include "platform/folder_paths.h"
#include "platform/job_starter.h"
#include "platform/standard_input.h"
#include "settings/settings_keys.h"

namespace {

// Carries a run from start-up to its exit status, both headless and with dialogs. Each entry point
// passes its own steps to WithApp, which sets up the cleanup, chooses where the job's bytes come
// from and has CScrivantoApp load the settings before those steps run. The bytes come from
// standard input, wrapped by an end-mark reader when one is asked for and by a background spool
// when one can be started. ConvertJob does the conversion and StatusOf turns its outcome into an
// exit status; only the dialog run saves the settings afterwards.
constexpr const char* kPasswordsUnreadable =
    "The saved passwords cannot be read and must be entered again.";

class StandardErrorUi : public ConversionUi {
public:
    // There is nobody to ask, so the answer is no path; a headless run brings its path in the
    // request instead.
    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { Print(text); }
    void ShowWarning(const std::string& text) override { Print(text); }
    void ShowInformation(const std::string& text) override { Print(text); }

    // Static, because WithApp and RunHeadless also report problems at points where no ConversionUi
    // object exists.
    static void Print(const std::string& text) {
        std::fprintf(stderr, "scrivanto: %s\n", text.c_str());
    }
};

// An encrypted PDF is never made with an empty password: that happens only
// when a saved password could not be unsealed.
bool PasswordMissing(const ConversionSettings& s, SecurityVariant variant) {
    switch (variant) {
        case SecurityVariant::Plain:
            return false;
        case SecurityVariant::OpenPassword:
            return s.openPassword.empty();
        case SecurityVariant::OwnerAndPermissions:
            // The open password matters here only while its flag counts as checked. With an owner
            // password set, that flag checked and the open password empty, the result is true and
            // no PDF is made.
            return s.ownerPassword.empty() ||
                   (CountsAsChecked(s, &ConversionSettings::useOpenPassword) &&
                    s.openPassword.empty());
    }
    // Reached only by a value outside the enumeration; it counts as missing, so the conversion is
    // refused instead of going ahead without a password.
    return true;
}

ExitStatus StatusOf(ConversionOutcome outcome) {
    switch (outcome) {
        case ConversionOutcome::Written:
            return ExitStatus::Done;
        case ConversionOutcome::WrittenFromCutJob:
            return ExitStatus::JobIncomplete;
        case ConversionOutcome::IncompleteRefused:
            return ExitStatus::IncompleteJobRefused;
        case ConversionOutcome::NoJob:
            return ExitStatus::NoJob;
        case ConversionOutcome::Cancelled:
            return ExitStatus::Cancelled;
        // Both share ConversionFailed with any value the switch does not know, so an unexpected
        // outcome cannot pass for success.
        case ConversionOutcome::TargetInUse:
        case ConversionOutcome::Failed:
            break;
    }
    return ExitStatus::ConversionFailed;
}

ConversionOutcome ConvertJob(CScrivantoApp& app, SecurityVariant variant,
                             const ConversionRequest& request, ConversionUi& ui,
                             ByteSource& input) {
    // Comes before the intake is built, so a refused conversion leaves the input alone and
    // m_outputFilePath as it was.
    if (PasswordMissing(app.m_settings, variant)) {
        ui.ShowError(kPasswordsUnreadable);
        return ConversionOutcome::Failed;
    }
    JobIntake job(input);
    const ConversionResult result =
        RunConversion(app.m_settings, variant, {app.m_programFolder}, job, ui, request);
    app.m_outputFilePath = result.outputPath;
    return result.outcome;
}

using AppRun = std::function<ExitStatus(CScrivantoApp&, ByteSource& input)>;

// The cancel cleanup is in place before the starter's end can cancel.
ExitStatus WithApp(const ProgramRequest& request, const AppRun& run) {
    RemoveRegisteredPathsOnCancel(ExitCode(ExitStatus::Cancelled));
    RemoveRegisteredPathsOnCrash(ExitCode(ExitStatus::ConversionFailed),
                                 "scrivanto: " + FailureMessage("") + "\n");
    // The order of these locals matters. They are destroyed in reverse, so endMark outlives the
    // markedInput built on it, and both outlive the spool and the app declared further down.
    std::unique_ptr<ByteSource> endMark;
    std::optional<EndMarkedSource> markedInput;
    if (request.endMarkFd) {
        endMark = OpenEndMark(*request.endMarkFd);
        if (!endMark) {
            StandardErrorUi::Print("no end mark can be read from descriptor " +
                                   std::to_string(*request.endMarkFd) +
                                   ": it is not open, or this system hands over none.");
            return ExitStatus::UsageError;
        }
        // Settled before the spool starts, so a run that ends here has not begun to read the job.
        if (!EndWithStarter()) return ExitStatus::Cancelled;
        markedInput.emplace(StandardInputSource(), *endMark);
    }
    ByteSource& input = markedInput ? *markedInput : StandardInputSource();
    // Taken from the start, before a dialog waits for the user; without a
    // private spool the job is read as the conversion goes, as before.
    const std::unique_ptr<BackgroundSpool> spool =
        StarterEndsStalledPrograms() ? BackgroundSpool::Start(input) : nullptr;
    ByteSource& job = spool ? *spool : input;
    CScrivantoApp app;
    // The runner deals in plain int, so the status goes out through ExitCode and is cast back.
    // Nothing is lost, as ExitStatus has int as its underlying type.
    return static_cast<ExitStatus>(
        app.InitInstance([&](CScrivantoApp& self) { return ExitCode(run(self, job)); }));
}

}  // namespace

ExitStatus RunHeadless(const ProgramRequest& request) {
    return WithApp(request, [&](CScrivantoApp& app, ByteSource& input) {
        // Catches input that cannot hold a job at all. An empty job gets past this test and shows
        // only as the conversion's NoJob outcome below; both end with the same status but
        // different messages.
        if (!StandardInputHoldsJob()) {
            StandardErrorUi::Print("no print job: standard input is a terminal or empty device.");
            return ExitStatus::NoJob;
        }
        StandardErrorUi ui;
        ConversionRequest conversion{request.outputPath, false, request.jobTitle};
        // The request's flags are restrictions and these fields are permissions, hence the
        // negation: with neither option given, both are true.
        conversion.mayConvertInParallel = !request.singleInstance;
        conversion.keepIncompletePdf = !request.wholeJobsOnly;
        const ConversionOutcome outcome =
            ConvertJob(app, ChooseSecurityVariant(app.m_settings), conversion, ui, input);
        if (outcome == ConversionOutcome::NoJob)
            StandardErrorUi::Print("the print job on standard input is empty.");
        return StatusOf(outcome);
    });
}

ExitStatus RunWithDialogs(const ProgramRequest& request, FrontEnd& frontEnd) {
    return WithApp(request, [&](CScrivantoApp& app, ByteSource& input) {
        const DialogMode mode = DecideMode(StandardInputHoldsJob());
        ConversionUi& ui = frontEnd.Ui();
        // Said before the dialog opens, so the user knows to enter the passwords again there.
        if (app.m_passwordsUnreadable) ui.ShowError(kPasswordsUnreadable);

        // Closing the dialog without "Create PDF" leaves the job unconverted.
        ConversionOutcome outcome = ConversionOutcome::Cancelled;
        ConversionRequest conversion{{}, true, request.jobTitle, frontEnd.Progress()};
        conversion.mayConvertInParallel = !request.singleInstance;
        // The callback writes to locals of this function, which is sound because the dialog is
        // modal and returns before they go. Should it run more than once, the last outcome decides
        // the status.
        frontEnd.RunOptionsDialog(app.m_settings, mode, [&](SecurityVariant variant) {
            outcome = ConvertJob(app, variant, conversion, ui, input);
            if (outcome == ConversionOutcome::Written)
                app.m_settings.lastFolder = FolderOfPath(app.m_outputFilePath);
        });

        // Has to follow the dialog, so that the edited settings and the new lastFolder are what
        // gets saved. It runs after a cancelled or failed conversion too.
        const bool saved = app.ExitInstance();
        if (!saved) ui.ShowError("The settings could not be saved to\n" + app.m_settingsFilePath);
        // In settings-only mode the outcome is still its initial Cancelled and must not count.
        const ExitStatus status =
            mode == DialogMode::SettingsOnly ? ExitStatus::Done : StatusOf(outcome);
        // A failed save shows only when nothing worse happened: Done becomes SettingsNotSaved,
        // while ConversionFailed stays as it is.
        return status == ExitStatus::Done && !saved ? ExitStatus::SettingsNotSaved : status;
    });
}
