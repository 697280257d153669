// SPDX-License-Identifier: AGPL-3.0-or-later
// `bench_convert [--progress] OUT < job`: one conversion with the default
// settings, with or without a progress observer that does what the progress
// window does on every call short of drawing (the clock and the window's
// rules), so bench/run can set the two side by side on the same jobs.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "convert/conversion_run.h"
#include "platform/standard_input.h"
#include "settings/settings_keys.h"
#include "ui/progress_rules.h"

namespace {

class SilentUi : public ConversionUi {
public:
    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void ShowWarning(const std::string& text) override { ShowError(text); }
    void ShowInformation(const std::string& text) override { ShowError(text); }
};

class RulesOnlyProgress : public ConversionProgress {
public:
    void Begin(const std::string& title, int totalPages) override {
        m_rules.emplace(title, totalPages, ProgressRules::Clock::now());
    }
    bool Continue(int pagesDone) override {
        if (m_rules->RefreshDue(ProgressRules::Clock::now()))
            m_text = m_rules->PagesText(pagesDone);
        return true;
    }
    void End() override { m_rules.reset(); }

private:
    std::optional<ProgressRules> m_rules;
    std::string m_text;
};

}  // namespace

int main(int argc, char** argv) {
    const bool withProgress = argc == 3 && std::strcmp(argv[1], "--progress") == 0;
    if (argc != 2 && !withProgress) {
        std::fprintf(stderr, "usage: bench_convert [--progress] OUT < job\n");
        return 2;
    }
    RulesOnlyProgress progress;
    ConversionRequest request;
    request.outputPath = argv[argc - 1];
    request.runAfterFinishedAction = false;
    if (withProgress) request.progress = &progress;
    JobIntake job(StandardInputSource());
    SilentUi ui;
    const ConversionResult result =
        RunConversion(DefaultSettings(), SecurityVariant::Plain, {}, job, ui, request);
    return result.outcome == ConversionOutcome::Written ? 0 : 1;
}
