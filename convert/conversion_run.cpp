// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/conversion_run.h"

#include <optional>

#include "convert/after_finish.h"
#include "convert/file_naming.h"
#include "convert/folder_paths.h"
#include "convert/ghostscript_arguments.h"
#include "convert/ghostscript_session.h"
#include "convert/output_target.h"
#include "convert/pdfmark.h"
#include "convert/scoped_file.h"
#include "platform/file_system.h"
#include "platform/ghostscript_install.h"
#include "platform/ghostscript_library.h"

namespace {

// The pdfmark program goes to the settings folder, or to the system's
// temporary folder when that one refuses; a fresh name every run keeps two
// runs of one user apart.
std::optional<std::string> WritePdfmarkFile(const std::string& settingsFolder,
                                            const std::string& program) {
    for (const std::string& folder : {settingsFolder, TemporaryFolder()}) {
        if (folder.empty()) continue;
        const auto path = CreateUniqueFile(folder, "pdfmarks-", "");
        if (!path) continue;
        if (WriteFileContents(*path, program)) return path;
        RemoveFile(*path);
    }
    return std::nullopt;
}

std::string FailureMessage(const std::string& errorLine) {
    std::string text = "The PDF could not be created.";
    if (!errorLine.empty()) text += "\nGhostscript reported: " + errorLine;
    return text;
}

}  // namespace

ConversionResult RunConversion(const ConversionSettings& settings, SecurityVariant variant,
                               const ConversionFolders& folders, JobIntake& job, ConversionUi& ui,
                               const ConversionRequest& request) {
    ConversionResult result;
    GhostscriptLoad ghostscript = LoadGhostscriptLibrary(folders.programFolder);
    if (!ghostscript.library) {
        ui.ShowError(ghostscript.error);
        return result;
    }
    auto session = GhostscriptSession::Create(*ghostscript.library, job, request.progress);
    if (!session) {
        ui.ShowError("Ghostscript could not be started, so no PDF was created.");
        return result;
    }
    if (job.Prefetch() == 0) {
        result.outcome = ConversionOutcome::NoJob;
        return result;
    }

    const DefaultFileName naming =
        MakeDefaultFileName(request.jobTitle.value_or(ExtractTitle(job.HeadText())));
    std::optional<OutputTarget> target =
        ChooseOutputTarget(naming.proposedName, settings, request, ui);
    if (!target) {
        result.outcome = ConversionOutcome::Cancelled;
        return result;
    }
    result.outputPath = target->path;
    if (const ReplaceProblem problem = CheckReplaceTarget(target->path);
        problem != ReplaceProblem::None) {
        ui.ShowError(ReplaceProblemMessage(problem, target->path));
        if (problem == ReplaceProblem::InUse) result.outcome = ConversionOutcome::TargetInUse;
        return result;
    }

    // Ghostscript writes beside the target; the target itself changes only
    // once a complete PDF exists.
    const auto partial = CreateUniqueFile(FolderOfPath(target->path), ".scrivanto-", ".part");
    if (!partial) {
        ui.ShowError("The PDF cannot be written to\n" + target->path +
                     "\nThe folder does not exist or may not be written to.");
        return result;
    }
    ScopedFile partialFile(*partial);

    const auto pdfmarkPath = WritePdfmarkFile(folders.settingsFolder,
                                              BuildPdfmarkProgram(settings, naming.documentTitle));
    if (!pdfmarkPath) {
        ui.ShowError(
            "The document information cannot be prepared: no temporary file can be "
            "created in the settings folder or in the temporary folder.");
        return result;
    }
    ScopedFile pdfmarkFile(*pdfmarkPath);

    const GhostscriptFolders gsFolders =
        FindGhostscriptFolders(ghostscript.library->Revision(), folders.programFolder);
    if (request.progress) request.progress->Begin(naming.documentTitle, job.PagesAnnounced());
    const bool converted = session->Run(BuildGhostscriptArguments(
        variant, settings, gsFolders, partialFile.path(), pdfmarkFile.path()));
    const std::string errorLine = session->ErrorLine();
    const bool cancelled = session->Cancelled();
    session.reset();
    if (request.progress) request.progress->End();
    if (cancelled) {
        result.outcome = ConversionOutcome::Cancelled;
        return result;
    }
    if (!converted) {
        ui.ShowError(FailureMessage(errorLine));
        return result;
    }
    if (!MoveIntoPlace(partialFile.path(), *target)) {
        ui.ShowError("The PDF could not be saved as\n" + target->path);
        return result;
    }
    partialFile.Release();
    result.outputPath = target->path;
    result.outcome = ConversionOutcome::Written;
    if (request.runAfterFinishedAction)
        RunAfterFinishedAction(settings.AfterFinished, target->path, ui);
    return result;
}
