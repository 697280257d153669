// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/headless_run.h"

#include <cstdio>

#include "app/scrivanto_app.h"
#include "convert/conversion_run.h"
#include "platform/standard_input.h"

namespace {

// Converts the job on standard input with no window, sending messages to standard error and
// turning the outcome into an exit code. The code is 0 when a file was written, 1 when the run
// gave none, and 2 when there was no job to start on.
class StandardErrorUi : public ConversionUi {
public:
    // Nobody is there to ask, so the answer is always that no path was chosen.
    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { Print(text); }
    void ShowWarning(const std::string& text) override { Print(text); }

    // Static, so the input check can report before a UI object exists.
    static void Print(const std::string& text) {
        std::fprintf(stderr, "scrivanto: %s\n", text.c_str());
    }
};

}  // namespace

int RunHeadlessConversion(const std::string& outputPath) {
    // Tested before the intake reads anything, since reading a terminal would wait for someone to
    // type.
    if (!StandardInputHoldsJob()) {
        StandardErrorUi::Print("no print job: standard input is a terminal or empty device.");
        return 2;
    }
    StandardErrorUi ui;
    JobIntake job(StandardInputSource());
    ConversionRequest request;
    request.outputPath = outputPath;
    // A script gets its file and nothing else: no viewer, no mail window.
    request.runAfterFinishedAction = false;
    const auto variant = ChooseSecurityVariant(TheApp().m_settings);
    switch (RunConversion(variant, job, ui, request)) {
        case ConversionOutcome::Written:
            return 0;
        case ConversionOutcome::NoJob:
            StandardErrorUi::Print("the print job on standard input is empty.");
            return 1;
        case ConversionOutcome::Cancelled:
            StandardErrorUi::Print("no output file was chosen.");
            return 1;
        case ConversionOutcome::TargetInUse:
        case ConversionOutcome::Failed:
            return 1;
    }
    // Reached only by an outcome without a case above; it counts as a failure.
    return 1;
}
