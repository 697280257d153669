// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/conversion_run.h"

#include <optional>

#include "convert/after_finish.h"
#include "convert/file_naming.h"
#include "convert/ghostscript_arguments.h"
#include "convert/ghostscript_session.h"
#include "convert/output_target.h"
#include "convert/pdfmark.h"
#include "convert/scoped_file.h"
#include "convert/written_pdf.h"
#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/ghostscript_install.h"
#include "platform/ghostscript_library.h"
#include "platform/run_folder.h"

namespace {

// The pdfmark program goes to the run's own folder, which nobody else may
// enter and which goes with the run whichever way it ends.
FileResult<std::string> WritePdfmarkFile(FileSystemOps& files, const RunFolder& runFolder,
                                         const std::string& program) {
    const auto path = files.CreateUniqueFile(runFolder.path(), "pdfmarks-", "");
    if (!path) return path;
    const FileOutcome written = files.WriteContents(*path, program);
    if (written) return path;
    files.Remove(*path);
    return FileRefusal{written.reason()};
}

// The product's words first, then what the system said.
std::string WithSystemReason(const std::string& problem, const std::string& reason) {
    return problem + "\n" + reason;
}

constexpr const char* kJobCutShort =
    "The print job ended before its end mark, so the PDF may be incomplete.";

std::string GhostscriptFailureMessage(const std::string& errorLine) {
    return FailureMessage(errorLine.empty() ? "" : "Ghostscript reported: " + errorLine);
}

// Whatever Ghostscript made of the pages that came is thrown away, as
// after a cancel: the sender never confirmed that the job was whole.
ConversionResult CutOffResult(ConversionUi& ui) {
    ui.ShowError(
        "The print job was cut off before it arrived whole (its sender ended or the "
        "delivery broke), so no PDF was made.");
    return {ConversionOutcome::Cancelled, {}};
}

}  // namespace

std::string FailureMessage(const std::string& reason) {
    std::string text = "The PDF could not be created.";
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

ConversionResult RunConversion(const ConversionSettings& settings, SecurityVariant variant,
                               const ConversionFolders& folders, JobIntake& job, ConversionUi& ui,
                               const ConversionRequest& request) {
    ConversionResult result;
    if (const std::string problem = RequiredFolderProblem(request.outputPath); !problem.empty()) {
        ui.ShowError(problem);
        return result;
    }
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
    const int headLength = job.Prefetch();
    if (job.CutOff()) return CutOffResult(ui);
    if (headLength == 0) {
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
    FileSystemOps& files = *request.files;
    const auto partial = CreatePartialFile(files, target->path);
    if (!partial) {
        ui.ShowError(
            WithSystemReason("The PDF cannot be written to\n" + target->path, partial.reason()));
        return result;
    }
    ScopedFile partialFile(*partial);

    const std::unique_ptr<RunFolder> runFolder = RunFolder::Create();
    if (!runFolder) {
        ui.ShowError(
            "The document information cannot be prepared: no private temporary folder can be "
            "created in\n" +
            TemporaryFolder());
        return result;
    }
    const auto pdfmarkPath =
        WritePdfmarkFile(files, *runFolder, BuildPdfmarkProgram(settings, naming.documentTitle));
    if (!pdfmarkPath) {
        ui.ShowError(WithSystemReason(
            "The document information cannot be prepared in the temporary folder\n" +
                TemporaryFolder(),
            pdfmarkPath.reason()));
        return result;
    }
    ScopedFile pdfmarkFile(*pdfmarkPath);

    const GhostscriptFolders gsFolders =
        FindGhostscriptFolders(ghostscript.library->Revision(), folders.programFolder);
    if (request.progress) request.progress->Begin(naming.documentTitle, job.PagesAnnounced());
    // Ghostscript's file calls take the ANSI code page on Windows, which may
    // not spell the folder's name; the short forms reach the same files.
    const bool converted = session->Run(
        BuildGhostscriptArguments(variant, settings, gsFolders, ShortPathOf(partialFile.path()),
                                  ShortPathOf(pdfmarkFile.path())),
        runFolder->path());
    const std::string errorLine = session->ErrorLine();
    const bool cancelled = session->Cancelled();
    session.reset();
    if (request.progress) request.progress->End();
    if (job.CutOff()) return CutOffResult(ui);
    if (cancelled) {
        result.outcome = ConversionOutcome::Cancelled;
        return result;
    }
    if (!converted) {
        ui.ShowError(GhostscriptFailureMessage(errorLine));
        return result;
    }
    if (const auto why = WhyPdfIsIncomplete(files, partialFile.path())) {
        ui.ShowError(FailureMessage(*why));
        return result;
    }
    if (const FileOutcome placed = MoveIntoPlace(files, partialFile.path(), *target); !placed) {
        ui.ShowError(
            WithSystemReason("The PDF could not be saved as\n" + target->path, placed.reason()));
        return result;
    }
    partialFile.Release();
    result.outputPath = target->path;
    result.outcome = ConversionOutcome::Written;
    if (job.EndedWithoutEndMark()) {
        ui.ShowInformation(kJobCutShort);
        result.outcome = ConversionOutcome::WrittenFromCutJob;
    }
    if (request.runAfterFinishedAction)
        RunAfterFinishedAction(settings.AfterFinished, target->path, ui);
    return result;
}
