// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/conversion_run.h"

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "convert/after_finish.h"
#include "convert/file_naming.h"
#include "convert/ghostscript/ghostscript_arguments.h"
#include "convert/ghostscript/ghostscript_session.h"
#include "convert/ghostscript/post_pass_plan.h"
#include "convert/job/job_spool.h"
#include "convert/output_target.h"
#include "convert/pdf/pdf_post_pass.h"
#include "convert/pdf/pdfmark.h"
#include "convert/pdf/written_pdf.h"
#include "convert/scoped_file.h"
#include "convert/split/conversion_workers.h"
#include "convert/split/part_order.h"
#include "convert/split/split_choice.h"
#include "convert/split/split_parts.h"
#include "convert/split/state_chain.h"
#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/ghostscript_install.h"
#include "platform/ghostscript_library.h"
#include "platform/run_folder.h"
#include "platform/spool_file.h"
#include "platform/unfinished_pdfs.h"
#include "settings/password_limits.h"
#include "settings/security_choice.h"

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

std::string LostPdfMessage(const std::string& target) {
    return "The PDF\n" + target +
           "\nwas never finished: an earlier run was ended while it converted the job, although "
           "the printing program was told it had printed. Its partial file has been removed; "
           "please print the document again.";
}

constexpr const char* kGhostscriptDidNotStart =
    "Ghostscript could not be started, so no PDF was created.";

constexpr const char* kJobCutShort =
    "The print job ended before its end mark, so the PDF may be incomplete.";

constexpr const char* kIncompleteJobRefused =
    "The print job ended before its end mark, so no PDF was made: pages would be missing.";

// Whatever Ghostscript made of the pages that came is thrown away, as
// after a cancel: the sender never confirmed that the job was whole.
constexpr const char* kJobCutOff =
    "The print job was cut off before it arrived whole (its sender ended or the delivery "
    "broke), so no PDF was made.";

// The product's words, then what the system said of the allocation.
std::string NotEnoughMemoryMessage(const std::string& reason) {
    return FailureMessage(
        WithSystemReason("There is not enough memory to convert the job.", reason));
}

std::string GhostscriptFailureMessage(const std::string& errorLine) {
    return FailureMessage(errorLine.empty() ? "" : "Ghostscript reported: " + errorLine);
}

// Ghostscript's error line after it refused PDF/A is about the pdfmark it
// stopped in; its own warning names what does not conform.
std::string GhostscriptFailureMessage(const GhostscriptSession& session) {
    if (!session.AllocationFailure().empty())
        return NotEnoughMemoryMessage(session.AllocationFailure());
    const std::string refusal = session.PdfARefusal();
    if (refusal.empty()) return GhostscriptFailureMessage(session.ErrorLine());
    return FailureMessage("The job cannot be made a PDF/A-2b file. Ghostscript reported: " +
                          refusal);
}

// One conversion, stage by stage. A stage that cannot go on ends the run
// through Stop(), which tells the user why; the files made on the way go
// with the object.
class ConversionRun {
public:
    ConversionRun(const ConversionSettings& settings, SecurityVariant variant,
                  const ConversionFolders& folders, JobIntake& job, ConversionUi& ui,
                  const ConversionRequest& request)
        : m_settings(settings),
          m_variant(variant),
          m_folders(folders),
          m_job(job),
          m_ui(ui),
          m_request(request) {}

    ConversionResult Run() {
        if (MakePdf()) Finish();
        return m_result;
    }

private:
    // A failed allocation ends the run as what it is; what the run made
    // goes with the stages it unwinds and with the object.
    bool MakePdf() {
        try {
            return CheckSettingsAgree() && CheckRequestedPath() && LoadGhostscript() &&
                   StartGhostscript() && ReadJobHead() && ChooseTarget() &&
                   CheckTargetReplaceable() && CreateRunFolder() && CreatePartialPdf() &&
                   WriteDocumentInformation() && ChooseGhostscriptOutput() && ConvertJob() &&
                   CheckJobWhole() && CheckWrittenPdf(m_ghostscriptOutput) && RunPostPass() &&
                   EndProgress() && PlacePdf();
        } catch (const std::bad_alloc& failure) {
            return Fail(NotEnoughMemoryMessage(failure.what()));
        }
    }

    // Ends the run with `outcome`; `message`, when there is one, tells the
    // user why.
    bool Stop(ConversionOutcome outcome, const std::string& message = {}) {
        EndProgress();
        if (!message.empty()) m_ui.ShowError(message);
        m_result.outcome = outcome;
        return false;
    }
    bool Fail(const std::string& message) { return Stop(ConversionOutcome::Failed, message); }

    FileSystemOps& Files() const { return *m_request.files; }

    // The window closes before the user hears how the run ended.
    bool EndProgress() {
        if (m_openProgress) m_openProgress->End();
        m_openProgress = nullptr;
        return true;
    }

    // The file is refused rather than written against either choice, or
    // with a password some reader would not open it with.
    bool CheckSettingsAgree() {
        if (ArchiveWithPasswords(m_variant, m_settings)) return Fail(kArchiveForbidsPasswords);
        const auto refusal = PasswordsRefusal(m_variant, m_settings);
        return !refusal || Fail(*refusal);
    }

    bool CheckRequestedPath() {
        const std::string problem = OutputPathProblem(m_request.outputPath);
        return problem.empty() || Fail(problem);
    }

    bool LoadGhostscript() {
        m_ghostscript = LoadGhostscriptLibrary(m_folders.programFolder);
        if (!m_ghostscript.library) return Fail(m_ghostscript.error);
        m_gsFolders =
            FindGhostscriptFolders(m_ghostscript.library->Revision(), m_folders.programFolder);
        return true;
    }

    bool StartGhostscript() {
        m_session = GhostscriptSession::Create(*m_ghostscript.library, m_job, m_request.progress);
        return m_session || Fail(kGhostscriptDidNotStart);
    }

    bool ReadJobHead() {
        const int headLength = m_job.Prefetch();
        if (m_job.CutOff()) return Stop(ConversionOutcome::Cancelled, kJobCutOff);
        if (headLength == 0) return Stop(ConversionOutcome::NoJob);
        m_naming = MakeDefaultFileName(m_request.jobTitle.value_or(ExtractTitle(m_job.HeadText())));
        return true;
    }

    bool ChooseTarget() {
        m_target = ChooseOutputTarget(m_naming.proposedName, m_settings, m_request, m_ui);
        if (!m_target) return Stop(ConversionOutcome::Cancelled);
        m_result.outputPath = m_target->path;
        return true;
    }

    bool CheckTargetReplaceable() {
        const ReplaceProblem problem = CheckReplaceTarget(m_target->path);
        if (problem == ReplaceProblem::None) return true;
        return Stop(problem == ReplaceProblem::InUse ? ConversionOutcome::TargetInUse
                                                     : ConversionOutcome::Failed,
                    ReplaceProblemMessage(problem, m_target->path));
    }

    // Making it removes what runs that died left, and the user hears which
    // of their PDFs were never finished.
    bool CreateRunFolder() {
        m_runFolder = RunFolder::Create();
        if (!m_runFolder)
            return Fail(
                "The document information cannot be prepared: no private temporary folder can "
                "be created in\n" +
                TemporaryFolder());
        for (const std::string& lost : TakeLostPdfs()) m_ui.ShowWarning(LostPdfMessage(lost));
        return true;
    }

    // Ghostscript writes beside the target; the target itself changes only
    // once a complete PDF exists. Should the run die, the next one finds
    // the partial file by the run folder's note.
    bool CreatePartialPdf() {
        const auto partial = CreatePartialFile(Files(), m_target->path);
        if (!partial)
            return Fail(WithSystemReason("The PDF cannot be written to\n" + m_target->path,
                                         partial.reason()));
        m_partial = std::make_unique<ScopedFile>(*partial);
        NoteUnfinishedPdf(m_runFolder->path(), *partial, m_target->path);
        return true;
    }

    bool WriteDocumentInformation() {
        const auto pdfmarkPath = WritePdfmarkFile(
            Files(), *m_runFolder,
            BuildPdfmarkProgram(m_settings, m_naming.documentTitle, OutputIntentProfile()));
        if (!pdfmarkPath)
            return Fail(WithSystemReason(
                "The document information cannot be prepared in the temporary folder\n" +
                    TemporaryFolder(),
                pdfmarkPath.reason()));
        m_pdfmark = std::make_unique<ScopedFile>(*pdfmarkPath);
        return true;
    }

    std::string OutputIntentProfile() const {
        return ChosenCompatibility(m_settings).archive ? m_gsFolders.outputIntentProfile : "";
    }

    // Ghostscript writes the partial PDF itself, unless a post-pass follows:
    // then its (unencrypted) PDF stays in the run's private folder, which
    // goes with the run however it ends.
    bool ChooseGhostscriptOutput() {
        m_postPass = PlanPostPass(m_variant, m_settings, m_naming.documentTitle);
        if (!m_postPass) {
            m_ghostscriptOutput = m_partial->path();
            return true;
        }
        const auto plain = Files().CreateUniqueFile(m_runFolder->path(), "plain-", ".pdf");
        if (!plain)
            return Fail(FailureMessage(WithSystemReason(
                "No private temporary file can be created in\n" + m_runFolder->path(),
                plain.reason())));
        m_plain = std::make_unique<ScopedFile>(*plain);
        m_ghostscriptOutput = *plain;
        return true;
    }

    bool ConvertJob() {
        m_openProgress = m_request.progress;
        if (m_openProgress) m_openProgress->Begin(m_naming.documentTitle, m_job.PagesAnnounced());
        const SplitPlan plan =
            PlanSplit(m_settings, m_variant, std::thread::hardware_concurrency());
        // Only a job that says it follows the conventions is worth reading
        // ahead to its first page.
        if (m_request.mayConvertInParallel && plan.workers > 1 &&
            m_job.HeadText().starts_with("%!PS-Adobe-3.0"))
            return ConvertSplit(plan);
        return ConvertWhole(*m_session);
    }

    bool ConvertWhole(GhostscriptSession& session) {
        m_result.workers = 1;
        const bool converted = WhileGhostscriptRuns([&] {
            return session.Run(GhostscriptArgumentsFor(m_ghostscriptOutput), m_runFolder->path());
        });
        return CheckConverted(converted, session.Cancelled(), GhostscriptFailureMessage(session));
    }

    // The progress window may run this on a thread of its own, so that it
    // sees Cancel even in a job that loops without reading.
    bool WhileGhostscriptRuns(const std::function<bool()>& ghostscript) {
        return m_openProgress ? m_openProgress->WhileGhostscriptRuns(ghostscript) : ghostscript();
    }

    std::vector<std::string> GhostscriptArgumentsFor(const std::string& output) const {
        return BuildGhostscriptArguments(m_variant, m_settings, m_gsFolders, output,
                                         m_pdfmark->path());
    }

    bool CheckConverted(bool converted, bool cancelled, const std::string& failure) {
        if (m_job.CutOff()) return Stop(ConversionOutcome::Cancelled, kJobCutOff);
        if (cancelled) return Stop(ConversionOutcome::Cancelled);
        return converted || Fail(failure);
    }

    // The instance that proved Ghostscript starts gives way to the workers,
    // whose parts lie in the run's private folder with the job as they read
    // it. Unless every hand-over between them is shown to have kept the
    // job's state and the parts hold nothing a page did for the whole
    // document, the parts go and one instance converts the kept job again:
    // the PDF is always the one instance's.
    bool ConvertSplit(const SplitPlan& plan) {
        std::unique_ptr<SpoolFile> kept = SpoolFile::Create(m_runFolder->path());
        if (!kept) return ConvertWhole(*m_session);
        m_session.reset();
        JobSpool spool(m_job, std::move(kept));
        std::atomic<ConversionWorkers*> running = nullptr;
        StateChain chain([&running] {
            if (ConversionWorkers* workers = running.load()) workers->StopAll();
        });
        ConversionWorkers workers({
            .library = *m_ghostscript.library,
            .arguments =
                [this](const std::string& output) { return GhostscriptArgumentsFor(output); },
            .wholeOutput = m_ghostscriptOutput,
            .newPart = [this] { return NewPart(); },
            .temporaryFolder = m_runFolder->path(),
            .progress = m_request.progress,
            .heard = [&chain](int worker, std::string_view text) { chain.Heard(worker, text); },
        });
        running = &workers;
        SplitResult split;
        const bool converted = WhileGhostscriptRuns([&] {
            split = SplitJob(spool, plan, workers, chain);
            return workers.Finish();
        });
        m_result.workers = static_cast<int>(workers.Outputs().size());
        if (split.workers == 1) {
            const GhostscriptSession* failed = workers.Failed();
            const std::string failure = failed ? GhostscriptFailureMessage(*failed)
                                        : workers.Outputs().empty()
                                            ? std::string(kGhostscriptDidNotStart)
                                            : FailureMessage("");
            return CheckConverted(converted, workers.Cancelled(), failure);
        }
        if (m_job.CutOff() || workers.Cancelled())
            return CheckConverted(false, workers.Cancelled(), {});
        if (converted && chain.Held() && JoinParts(split, workers.Outputs())) return true;
        m_parts.clear();
        if (!spool.Whole())
            return Fail(FailureMessage(
                "The job could not be kept in the temporary folder for a second pass, and its "
                "parts cannot be joined as they are."));
        JobSpool::Replay again(spool);
        const auto session =
            GhostscriptSession::Create(*m_ghostscript.library, again, m_request.progress);
        return session ? ConvertWhole(*session) : Fail(kGhostscriptDidNotStart);
    }

    std::optional<std::string> NewPart() {
        const auto part = Files().CreateUniqueFile(m_runFolder->path(), "part-", ".pdf");
        if (!part) return std::nullopt;
        m_parts.push_back(std::make_unique<ScopedFile>(*part));
        return *part;
    }

    // True when the parts hold one page for each page dealt and nothing a
    // page did for the whole document, and are joined into the PDF.
    bool JoinParts(const SplitResult& split, const std::vector<std::string>& paths) {
        SplitParts parts(paths);
        std::string unreadable;
        const auto partPages = parts.PageCounts(unreadable);
        if (!partPages) return false;
        const auto order = MergeOrder(split, *partPages, m_job.EndedWithoutEndMark());
        if (!order || !parts.MarkedOnlyTheirPages(split)) return false;
        return parts.Join(*order, m_ghostscriptOutput).ok;
    }

    bool CheckJobWhole() {
        return m_request.keepIncompletePdf || !m_job.EndedWithoutEndMark() ||
               Stop(ConversionOutcome::IncompleteRefused, kIncompleteJobRefused);
    }

    bool CheckWrittenPdf(const std::string& path) {
        const auto why = WhyPdfIsIncomplete(Files(), path);
        return !why || Fail(FailureMessage(*why));
    }

    bool RunPostPass() {
        if (!m_postPass) return true;
        const PostPassResult pass = RewritePdf(m_plain->path(), m_partial->path(), *m_postPass,
                                               m_openProgress, m_job.PagesFinished());
        if (pass.outcome == PostPassOutcome::Cancelled) return Stop(ConversionOutcome::Cancelled);
        if (pass.outcome == PostPassOutcome::Failed) return Fail(FailureMessage(pass.reason));
        return CheckWrittenPdf(m_partial->path());
    }

    bool PlacePdf() {
        if (const FileOutcome placed = MoveIntoPlace(Files(), m_partial->path(), *m_target);
            !placed)
            return Fail(WithSystemReason("The PDF could not be saved as\n" + m_target->path,
                                         placed.reason()));
        m_partial->Release();
        m_result.outputPath = m_target->path;
        return true;
    }

    void Finish() {
        m_result.outcome = ConversionOutcome::Written;
        if (m_job.EndedWithoutEndMark()) {
            m_ui.ShowInformation(kJobCutShort);
            m_result.outcome = ConversionOutcome::WrittenFromCutJob;
        }
        if (m_request.runAfterFinishedAction)
            RunAfterFinishedAction(m_settings.afterFinished, m_target->path, m_ui);
    }

    const ConversionSettings& m_settings;
    const SecurityVariant m_variant;
    const ConversionFolders& m_folders;
    JobIntake& m_job;
    ConversionUi& m_ui;
    const ConversionRequest& m_request;
    ConversionResult m_result;
    GhostscriptLoad m_ghostscript;
    GhostscriptFolders m_gsFolders;
    ConversionProgress* m_openProgress = nullptr;  // between Begin and End
    std::unique_ptr<GhostscriptSession> m_session;
    DefaultFileName m_naming;
    std::optional<OutputTarget> m_target;
    std::unique_ptr<ScopedFile> m_partial;
    std::unique_ptr<RunFolder> m_runFolder;
    std::unique_ptr<ScopedFile> m_pdfmark;
    std::optional<PostPassRequest> m_postPass;
    std::unique_ptr<ScopedFile> m_plain;               // Ghostscript's PDF before the post-pass
    std::vector<std::unique_ptr<ScopedFile>> m_parts;  // each instance's part of a split job
    std::string m_ghostscriptOutput;
};

}  // namespace

std::string FailureMessage(const std::string& reason) {
    std::string text = "The PDF could not be created.";
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

ConversionResult RunConversion(const ConversionSettings& settings, SecurityVariant variant,
                               const ConversionFolders& folders, JobIntake& job, ConversionUi& ui,
                               const ConversionRequest& request) {
    return ConversionRun(settings, variant, folders, job, ui, request).Run();
}
