// SPDX-License-Identifier: AGPL-3.0-or-later
// Scrivanto.exe and its settings under Wine: the settings through the real
// profile file and the Data Protection API, and headless conversions with the
// real Ghostscript DLL beside the program. The PDFs go to
// "scrivanto-output" beside this program, where check_scrivanto_output looks
// at them with the Linux tools.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scrivanto_app.h"
#include "app/secret_text.h"
#include "dialog_answers.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/process_environment.h"
#include "platform/profile_file.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/short_path.h"
#include "platform/win32/unique_handles.h"
#include "settings_on_wine.h"
#include "ui/dialog_templates.h"
#include "ui/main_dialog_rules.h"

namespace {

constexpr const char* kSection = "General Settings";

std::string ProgramFolder() {
    const std::string program = RunningProgramPath();
    return program.substr(0, program.find_last_of('\\') + 1);
}

std::string OutputFolder() {
    return ProgramFolder() + "scrivanto-output\\";
}

std::string InputFolder() {
    return ProgramFolder() + "scrivanto-input\\";
}

std::string Raw(const std::string& key) {
    return ProfileSnapshot::Load(UserSettings().file).GetString(kSection, key, "<missing>", 4096);
}

ConversionSettings WithPasswords(const std::string& open, const std::string& owner) {
    ConversionSettings settings = Defaults();
    settings.keepPermissions = 1;
    settings.openPassword = open;
    settings.ownerPassword = owner;
    settings.useOpenPassword = open.empty() ? 0 : 1;
    settings.useOwnerPassword = owner.empty() ? 0 : 1;
    return settings;
}

struct RunResult {
    DWORD exitCode = 0;
    std::string errors;
};

// An inheritable handle on the job file, for a child's standard input.
UniqueFile OpenJob(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile job(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!job) ADD_FAILURE() << "cannot open the job " << path;
    return job;
}

// Scrivanto.exe with the job file on standard input (none when `jobPath` is
// empty) and standard error in a file, as a print monitor or a script
// starts it.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::string& jobPath,
                   const std::vector<std::string>& arguments)
        : StartedProgram(program, jobPath.empty() ? UniqueFile() : OpenJob(jobPath), arguments) {}

    // With `input`, an inheritable file or pipe, as standard input.
    StartedProgram(const std::string& program, UniqueFile input,
                   const std::vector<std::string>& arguments)
        : m_job(std::move(input)) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        m_errors = UniqueFile(CreateFileW(WideFromUtf8(m_errorsPath).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!m_errors) {
            ADD_FAILURE() << "cannot open " << m_errorsPath;
            return;
        }
        std::wstring commandLine = L"\"" + WideFromUtf8(program) + L"\"";
        for (const std::string& argument : arguments)
            commandLine += L" \"" + WideFromUtf8(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = m_job ? m_job.Get() : nullptr;
        startup.hStdOutput = m_errors.Get();
        startup.hStdError = m_errors.Get();
        PROCESS_INFORMATION child{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            nullptr, &startup, &child)) {
            ADD_FAILURE() << "Scrivanto.exe does not start: " << GetLastError();
            return;
        }
        m_process = UniqueKernelHandle(child.hProcess);
        CloseHandle(child.hThread);
        processId = child.dwProcessId;
    }

    // A program the test gave up on never runs on after it.
    ~StartedProgram() {
        if (m_process) TerminateProcess(m_process.Get(), kAbandoned);
    }

    // Waits up to `longest` for the program's end: its exit code (that of a
    // program still running when none came) and what it wrote.
    RunResult Finish(DWORD longest = 120000) {
        RunResult result{1000, {}};
        if (!m_process) return result;
        WaitForSingleObject(m_process.Get(), longest);
        GetExitCodeProcess(m_process.Get(), &result.exitCode);
        TerminateProcess(m_process.Get(), kAbandoned);
        WaitForSingleObject(m_process.Get(), INFINITE);
        m_errors = UniqueFile();
        result.errors = ReadWholeFile(m_errorsPath).value_or("");
        RemoveFile(m_errorsPath);
        return result;
    }

    DWORD processId = 0;

private:
    static constexpr UINT kAbandoned = 1000;

    // One file each, as runs may overlap.
    static inline unsigned s_started = 0;
    std::string m_errorsPath = OutputFolder() + "stderr-" + std::to_string(++s_started) + ".txt";
    UniqueFile m_job;
    UniqueFile m_errors;
    UniqueKernelHandle m_process;
};

RunResult RunProgram(const std::string& program, const std::string& jobPath,
                     const std::vector<std::string>& arguments) {
    return StartedProgram(program, jobPath, arguments).Finish();
}

RunResult RunScrivanto(const std::string& jobPath, const std::vector<std::string>& arguments) {
    return RunProgram(ProgramFolder() + "Scrivanto.exe", jobPath, arguments);
}

class ScrivantoWine : public testing::Test {
protected:
    static void SetUpTestSuite() { CreateFolder(OutputFolder()); }
    void TearDown() override { RemoveFile(UserSettings().file); }
};

TEST_F(ScrivantoWine, PasswordsRoundTripSealedForThisUser) {
    const ConversionSettings saved = WithPasswords("öffne-mich 1", "owner \"two\"");
    ASSERT_TRUE(Save(saved));
    for (const char* key : {"UserPassword", "OwnerPassword"}) {
        const std::string stored = Raw(key);
        EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << stored;
        EXPECT_GT(stored.size(), 2 * 64u) << key << " is too short to be sealed";
    }
    const auto loaded = Loaded();
    EXPECT_FALSE(loaded->m_passwordsUnreadable);
    EXPECT_EQ(loaded->m_settings, saved);
}

TEST_F(ScrivantoWine, ClearTextPasswordOfAnOlderFileIsWrittenBackSealed) {
    ASSERT_TRUE(ReplaceFileContent(UserSettings().file,
                                   "[General Settings]\r\nPermissionsAlways=1\r\n"
                                   "UserPasswordUser=1\r\nUserPassword=plain-old\r\n"));
    const auto app = Loaded();
    ASSERT_EQ(app->m_settings.openPassword, "plain-old");
    ASSERT_TRUE(app->SaveSettings());
    EXPECT_NE(Raw("UserPassword"), "plain-old");
    EXPECT_EQ(UnprotectSecret(Raw("UserPassword")), std::optional<std::string>("plain-old"));
    EXPECT_EQ(Loaded()->m_settings.openPassword, "plain-old");
}

// Wine seals with the same key in every prefix, so a password of another
// Windows user is made here the way DPAPI sees one: a sealed blob whose
// sealed bytes do not match their signature.
std::string SealedForSomeoneElse() {
    std::string sealed = ProtectSecret("another user's secret").value_or("");
    if (sealed.size() > 8) sealed[sealed.size() - 8] = sealed[sealed.size() - 8] == 'A' ? 'B' : 'A';
    return sealed;
}

TEST_F(ScrivantoWine, PasswordSealedForAnotherUserIsUnreadableNeverItsHexText) {
    const std::string foreign = SealedForSomeoneElse();
    ASSERT_FALSE(foreign.empty());
    ASSERT_TRUE(ReplaceFileContent(UserSettings().file,
                                   "[General Settings]\r\nPermissionsAlways=1\r\n"
                                   "UserPasswordUser=1\r\nUserPassword=" +
                                       foreign + "\r\n"));
    const auto app = Loaded();
    EXPECT_TRUE(app->m_passwordsUnreadable);
    EXPECT_EQ(app->m_settings.openPassword, "");

    const std::string pdf = OutputFolder() + "foreign.pdf";
    const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", pdf});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.errors.find("The saved passwords cannot be read and must be entered again."),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(PathExists(pdf));
    EXPECT_EQ(Raw("UserPassword"), foreign) << "a headless run never writes the settings";
}

struct ConversionCase {
    const char* pdf;        // written into the output folder
    int32_t compatibility;  // PDFCompatibility
    const char* open;       // UserPassword, empty for none
    const char* owner;      // OwnerPassword, empty for none
    int32_t method;         // EncryptionMethod: 0 AES-256, 1 RC4
};

// Every variant, level and method; check_scrivanto_output reads them back.
constexpr ConversionCase kConversions[] = {
    {"level-1.3.pdf", 0, "", "", 0},
    {"level-1.4.pdf", 1, "", "", 0},
    {"level-1.5.pdf", 2, "", "", 0},
    {"level-2.0.pdf", 5, "", "", 0},
    {"pdfa-2b.pdf", 6, "", "", 0},
    {"open-password.pdf", 1, "open-sesame", "", 1},
    {"owner-permissions.pdf", 1, "", "owner-only-7", 1},
    {"open-password-aes.pdf", 1, "open-sesame", "", 0},
    {"owner-permissions-aes.pdf", 1, "", "owner-only-7", 0},
};

TEST_F(ScrivantoWine, ConvertsARealDocumentInEveryVariant) {
    for (const ConversionCase& row : kConversions) {
        ConversionSettings settings = WithPasswords(row.open, row.owner);
        settings.compatibility = row.compatibility;
        settings.encryptionMethod = row.method;
        settings.keepProperties = 1;
        settings.title = "Zoë's quarterly report";
        settings.author = "Tavrol (QA)";
        ASSERT_TRUE(Save(settings));
        const std::string pdf = OutputFolder() + row.pdf;
        RemoveFile(pdf);
        const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", pdf});
        EXPECT_EQ(run.exitCode, 0u) << row.pdf << ": " << run.errors;
        EXPECT_TRUE(PathExists(pdf)) << row.pdf;
    }
}

TEST_F(ScrivantoWine, NonAsciiTargetNameArrivesWhole) {
    Defaults();
    const std::string pdf = OutputFolder() + "Bericht für Zoë – 2026 ✓.pdf";
    RemoveFile(pdf);
    const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", pdf});
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_TRUE(PathExists(pdf));
}

// A Windows user named "José" has the first PDF proposed in a folder, and
// Windows' temporary folder, with names the ANSI code page may not spell;
// Ghostscript's file calls take that code page. The folder the PDF went to
// is then one the dialog's Open Folder opens.
TEST_F(ScrivantoWine, ConvertsIntoFoldersOutsideTheCodePage) {
    Defaults();
    const std::string temporary = "C:\\Temp\\Отчёты\\";
    // The prefix keeps the folders of an earlier run.
    const auto made = [](const std::string& folder) {
        return CreateFolder(folder) || IsFolder(folder);
    };
    ASSERT_TRUE(made("C:\\Temp\\") && made(temporary));
    const ScopedProcessVariable temp("TEMP", temporary);
    const ScopedProcessVariable tmp("TMP", temporary);
    for (const char* folder : {"C:\\José\\", "C:\\Отчёты 2026\\"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(made(folder));
        const std::string pdf = std::string(folder) + "Quartalsbericht.pdf";
        RemoveFile(pdf);
        const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", pdf});
        EXPECT_EQ(run.exitCode, 0u) << run.errors;
        EXPECT_TRUE(PathExists(pdf));
        ConversionSettings settings;
        settings.specificFolder = folder;
        EXPECT_EQ(FolderToOpen(settings), std::optional<std::string>(folder));
    }
}

// The names that match `pattern` ("folder\\prefix*").
std::vector<std::string> Matching(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WideFromUtf8(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(Utf8FromWide(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

TEST_F(ScrivantoWine, GarbageJobFailsWithTheProductsMessageAndNoFile) {
    Defaults();
    const std::string pdf = OutputFolder() + "garbage.pdf";
    RemoveFile(pdf);
    const RunResult run = RunScrivanto(InputFolder() + "garbage.ps", {"--output", pdf});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.errors.find("The PDF could not be created."), std::string::npos) << run.errors;
    EXPECT_FALSE(PathExists(pdf));
}

// A folder that is not there is named with what the system said of it, in
// the system's own words.
TEST_F(ScrivantoWine, MissingFolderIsReportedWithTheSystemsReason) {
    Defaults();
    const std::string pdf = "C:\\Отчёты 2026\\Fehlt\\José.pdf";
    const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", pdf});
    EXPECT_EQ(run.exitCode, 1u);
    // Standard error is a text stream: its lines end in CR LF.
    EXPECT_NE(run.errors.find("The PDF cannot be written to\r\n" + pdf + "\r\nPath not found.\r\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(PathExists(pdf));
}

// A folder, made with its parents, whose path is `length` characters long
// with its closing backslash; by its long form, which Windows takes past
// MAX_PATH.
std::string DeepFolder(const std::string& base, std::size_t length) {
    std::string folder = base;
    CreateDirectoryW(WideFromUtf8("\\\\?\\" + folder).c_str(), nullptr);
    while (folder.size() < length) {
        const std::size_t left = length - folder.size();
        folder += std::string(left > 120 ? 99 : left - 1, 'd') + "\\";
        CreateDirectoryW(WideFromUtf8("\\\\?\\" + folder).c_str(), nullptr);
    }
    return folder;
}

// Paths Windows cannot take a PDF at were refused late and in the wrong
// words ("has been opened, please close it" for CON, "File not found." for
// a long name) or, for a folder that leaves no room, written past the path
// limit (Wine writes such paths; Windows refuses them). Each is refused at
// once with its reason, and nothing is written.
TEST_F(ScrivantoWine, PathsWindowsCannotTakeAreRefusedWithTheirReason) {
    Defaults();
    const std::string deep = DeepFolder(OutputFolder() + "Отчёты 2026\\", 456);
    struct Case {
        const char* name;
        std::string output;
        std::string reason;
        std::string folder;  // which must stay empty
    };
    const Case cases[] = {
        {"a device name", OutputFolder() + "CON",
         "\r\nis a device, not a file: Windows keeps names such as CON", OutputFolder()},
        {"a device name with an extension", OutputFolder() + "lpt1.pdf",
         "\r\nis a device, not a file", OutputFolder()},
        {"a name over 255 characters", OutputFolder() + std::string(300, 'x') + ".pdf",
         "A name in a path may have at most 255 characters; one here has 304", OutputFolder()},
        // Without its closing backslash, which would escape the quote the
        // test puts around the argument.
        {"a folder over 450 characters", deep.substr(0, deep.size() - 1),
         "A file's full path may have at most 259 characters, and this folder leaves no room",
         deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string longForm = "\\\\?\\" + c.folder;
        const std::vector<std::string> before = Matching(longForm + "*.pdf");
        const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", c.output});
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_EQ(Matching(longForm + "*.pdf"), before);
        EXPECT_EQ(Matching(longForm + ".scrivanto-*"), std::vector<std::string>{});
    }
}

// The temporary folders of the runs of process `id` (by default, of any
// process): each run's folder is named after its process.
std::vector<std::string> RunFolders(const std::string& id = "") {
    std::vector<std::string> folders;
    for (const std::string& name : Matching(TemporaryFolder() + "Scrivanto\\run-" + id + "*"))
        folders.push_back(TemporaryFolder() + "Scrivanto\\" + name + "\\");
    return folders;
}

// Waits until the run of `program` has its folder and Ghostscript works in
// it ("." and ".." count too); a folder a killed run left does not count.
bool WaitUntilConverting(const StartedProgram& program) {
    const std::string runs = std::to_string(program.processId) + "-";
    const auto converting = [&] {
        const std::vector<std::string> folders = RunFolders(runs);
        return folders.size() == 1 && Matching(folders[0] + "*").size() > 4;
    };
    for (int tries = 0; tries < 1000 && !converting(); ++tries) Sleep(20);
    return converting();
}

// A run ended from outside (Task Manager, TerminateProcess: nothing of it
// runs any more) left its ".scrivanto-XXXXXXXX.part" beside the target for
// good. The next run removes it, but not that of a run still converting,
// and says which PDF was never finished.
TEST_F(ScrivantoWine, NextRunRemovesTheUnfinishedPdfOfAKilledRunAndSaysSo) {
    Defaults();
    const std::string folder = OutputFolder() + "Отчёты 2026\\";
    CreateFolder(folder);
    StartedProgram killed(ProgramFolder() + "Scrivanto.exe", InputFolder() + "endless.ps",
                          {"--output", folder + "José.pdf"});
    ASSERT_TRUE(WaitUntilConverting(killed));
    const std::vector<std::string> killedPartial = Matching(folder + ".scrivanto-*.part");
    ASSERT_EQ(killedPartial.size(), 1u);
    StartedProgram alive(ProgramFolder() + "Scrivanto.exe", InputFolder() + "endless.ps",
                         {"--output", folder + "Zoë.pdf"});
    ASSERT_TRUE(WaitUntilConverting(alive));
    killed.Finish(0);  // by TerminateProcess
    ASSERT_EQ(Matching(folder + ".scrivanto-*.part").size(), 2u);

    const std::string next = OutputFolder() + "next.pdf";
    RemoveFile(next);
    const RunResult run = RunScrivanto(InputFolder() + "multipage.ps", {"--output", next});
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_NE(run.errors.find("The PDF\r\n" + folder + "José.pdf\r\nwas never finished"),
              std::string::npos)
        << run.errors;
    const std::vector<std::string> left = Matching(folder + ".scrivanto-*.part");
    ASSERT_EQ(left.size(), 1u) << "the killed run's partial PDF is still there";
    EXPECT_NE(left[0], killedPartial[0]);

    // Ended the same way, the other run's PDF is the next run's report.
    alive.Finish(0);
    const RunResult after = RunScrivanto(InputFolder() + "multipage.ps", {"--output", next});
    EXPECT_EQ(after.exitCode, 0u) << after.errors;
    EXPECT_NE(after.errors.find("The PDF\r\n" + folder + "Zoë.pdf\r\nwas never finished"),
              std::string::npos)
        << after.errors;
    EXPECT_EQ(Matching(folder + ".scrivanto-*"), std::vector<std::string>{});
    EXPECT_EQ(RunFolders(), std::vector<std::string>{});
    RemoveFile(next);
}

// An access violation while Ghostscript converts (here made by a thread
// that starts at an address nothing is mapped at, as a fault in the
// library would be) ends the run as a failed conversion that says so and
// leaves nothing behind: no PDF, no partial file, no run folder.
TEST_F(ScrivantoWine, CrashWhileGhostscriptConvertsLeavesNothing) {
    Defaults();
    const std::string pdf = OutputFolder() + "endless.pdf";
    RemoveFile(pdf);
    StartedProgram program(ProgramFolder() + "Scrivanto.exe", InputFolder() + "endless.ps",
                           {"--output", pdf});
    ASSERT_TRUE(WaitUntilConverting(program));
    const UniqueKernelHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, program.processId));
    ASSERT_TRUE(process);
    const HANDLE faulting =
        CreateRemoteThread(process.Get(), nullptr, 0,
                           reinterpret_cast<LPTHREAD_START_ROUTINE>(0x10), nullptr, 0, nullptr);
    ASSERT_NE(faulting, nullptr) << GetLastError();
    CloseHandle(faulting);

    const RunResult run = program.Finish();
    EXPECT_EQ(run.exitCode, 1u) << run.errors;
    EXPECT_NE(run.errors.find("The PDF could not be created.\nGhostscript crashed while "
                              "converting the job (invalid memory access)."),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(PathExists(pdf));
    EXPECT_EQ(Matching(OutputFolder() + ".scrivanto-*"), std::vector<std::string>{});
    EXPECT_EQ(RunFolders(), std::vector<std::string>{});
}

// The program beside the recording stand-in of Ghostscript's DLL, in a
// folder whose name has a short form of its own, with Ghostscript's three
// folders beside it.
std::string StandInFolder() {
    return ProgramFolder() + "recording stand-in";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

bool IsSecurityArgument(const std::string& argument) {
    for (const char* prefix : {"-sUserPassword=", "-sOwnerPassword=", "-dPermissions=",
                               "-dKeyLength=", "-dEncryptionR="}) {
        if (argument.starts_with(prefix)) return true;
    }
    return false;
}

struct VectorCase {
    const char* name;
    const char* open;
    const char* owner;
    std::vector<std::string> security;  // the security arguments, in order
};

const VectorCase kVectors[] = {
    {"plain", "", "", {}},
    {"open password",
     "open sesame",
     "",
     {"-sUserPassword=open sesame", "-sOwnerPassword=open sesame", "-dKeyLength=128",
      "-dEncryptionR=3"}},
    {"owner and permissions",
     "",
     "owner-only-7",
     {"-sUserPassword=", "-sOwnerPassword=owner-only-7", "-dPermissions=2092", "-dKeyLength=128",
      "-dEncryptionR=3"}},
};

TEST_F(ScrivantoWine, HandsGhostscriptTheVectorInItsWindowsFormAndEveryByteOfTheJob) {
    const std::string folder = StandInFolder();
    const std::string shortFolder = ShortPathOf(folder);
    ASSERT_NE(shortFolder, folder);
    ASSERT_EQ(shortFolder.find(' '), std::string::npos) << shortFolder;
    std::string job = "%!PS-Adobe-3.0\r\n%%Title: Bytes\r\n";
    job += std::string("\x1A\xFF\r\n\xFF\x1A\x1A\r\r\n", 10);
    job += std::string(3000, '\xFF') + "\r\n%%EOF\r\n";
    const std::string jobPath = OutputFolder() + "bytes.ps";
    ASSERT_TRUE(ReplaceFileContent(jobPath, job));

    for (const VectorCase& row : kVectors) {
        SCOPED_TRACE(row.name);
        ConversionSettings stored = WithPasswords(row.open, row.owner);
        // RC4, the one method Ghostscript writes itself: the stand-in's
        // output is no PDF a post-pass could rewrite.
        stored.encryptionMethod = 1;
        ASSERT_TRUE(Save(stored));
        const std::string pdf = OutputFolder() + "recorded.pdf";
        RemoveFile(pdf);
        const RunResult run = RunProgram(folder + "\\Scrivanto.exe", jobPath, {"--output", pdf});
        EXPECT_EQ(run.exitCode, 0u) << run.errors;
        EXPECT_EQ(ReadWholeFile(folder + "\\recorded-job.bin"), job);

        const auto arguments =
            Lines(ReadWholeFile(folder + "\\recorded-arguments.txt").value_or(""));
        const auto existence =
            Lines(ReadWholeFile(folder + "\\recorded-existence.txt").value_or(""));
        ASSERT_GE(arguments.size(), 12u);
        ASSERT_EQ(existence.size(), arguments.size());
        const auto has = [&](const std::string& argument) {
            return std::ranges::find(arguments, argument) != arguments.end();
        };
        EXPECT_TRUE(has("-I" + shortFolder + "\\fonts;" + shortFolder + "\\lib;"));
        EXPECT_TRUE(has("-sGenericResourceDir=" + shortFolder + "\\Resource\\"));
        for (const char* fixed : {"-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite"})
            EXPECT_TRUE(has(fixed)) << fixed;
        EXPECT_EQ(arguments.back(), "-_");
        std::vector<std::string> security;
        std::ranges::copy_if(arguments, std::back_inserter(security), IsSecurityArgument);
        EXPECT_EQ(security, row.security);

        // The pdfmark program: the one file argument, by its own long name
        // (Ghostscript opens UTF-8 names itself), there while Ghostscript
        // runs and gone afterwards.
        const auto settings = std::ranges::find_if(
            arguments, [](const std::string& a) { return a.starts_with("-dPDFSETTINGS="); });
        ASSERT_NE(settings, arguments.end());
        const std::size_t pdfmark = static_cast<std::size_t>(settings - arguments.begin()) + 1;
        EXPECT_EQ(existence[pdfmark], "exists") << arguments[pdfmark];
        EXPECT_NE(arguments[pdfmark].find("pdfmarks-"), std::string::npos) << arguments[pdfmark];
        EXPECT_FALSE(PathExists(arguments[pdfmark])) << arguments[pdfmark];
        EXPECT_TRUE(PathExists(pdf));
    }
}

std::string ButtonText(HWND dialog, int id) {
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return Utf8FromWide(text);
}

constexpr int kDoNothingAfterwards = 2;

// The program in dialog mode, answered the way a user would: the options
// dialog's default button or Cancel, then the save dialog.
TEST_F(ScrivantoWine, DialogModeConvertsWhenConfirmedAndReportsEveryOutcome) {
    struct Case {
        const char* name;
        bool withJob;
        int button;
        const char* buttonText;
        DWORD exitCode;
        bool pdfWritten;
    };
    const Case cases[] = {
        {"job confirmed", true, IDOK, "Create PDF", 0, true},
        {"job cancelled", true, IDCANCEL, "Create PDF", 4, false},
        {"settings only", false, IDOK, "Save", 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ConversionSettings settings = Defaults();
        settings.afterFinished = kDoNothingAfterwards;
        ASSERT_TRUE(Save(settings));
        const std::string pdf = OutputFolder() + "Dialog für Zoë, " + row.name + ".pdf";
        RemoveFile(pdf);

        StartedProgram program(ProgramFolder() + "Scrivanto.exe",
                               row.withJob ? InputFolder() + "multipage.ps" : std::string(), {});
        const HWND options = kestrum::testing::WaitForDialog(L"Scrivanto", program.processId);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(ButtonText(options, IDOK), row.buttonText);
        // A preset picked in the dialog reaches the settings file either way.
        const HWND presets = GetDlgItem(options, 1019);
        SendMessageW(presets, CB_SETCURSEL, 3, 0);
        SendMessageW(options, WM_COMMAND, MAKEWPARAM(1019, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(presets));
        PostMessageW(options, WM_COMMAND, row.button, 0);
        if (row.pdfWritten) {
            ASSERT_TRUE(kestrum::testing::AnswerSaveDialog(WideFromUtf8(pdf), program.processId));
        }
        const RunResult run = program.Finish();
        EXPECT_EQ(run.exitCode, row.exitCode) << run.errors;
        EXPECT_EQ(PathExists(pdf), row.pdfWritten);
        EXPECT_EQ(Raw("OutputParam"), "3");
    }
}

// The progress window's page count once it has reached `atLeast`, with the
// text it was read from; 0 when it never did within a minute.
int WaitForPages(HWND progress, int atLeast, std::string& text) {
    for (int tries = 0; tries < 3000; ++tries) {
        text = ButtonText(progress, ctl::kProgressPages);
        const int pages = std::atoi(text.c_str());
        if (pages >= atLeast) return pages;
        Sleep(20);
    }
    return 0;
}

// A job long enough to watch shows the window with its pages rising; Cancel
// there stops Ghostscript, leaves the file the user chose to replace as it
// was and nothing beside it, and ends the run as cancelled.
TEST_F(ScrivantoWine, LongJobShowsItsPagesRisingAndCancelKeepsTheOldFile) {
    ConversionSettings settings = Defaults();
    settings.afterFinished = kDoNothingAfterwards;
    ASSERT_TRUE(Save(settings));
    const std::string folder = OutputFolder() + "Отчёты 2026\\";
    CreateFolder(folder);
    const std::string pdf = folder + "José's long report.pdf";
    const std::string old = "the report of last year\n";
    ASSERT_TRUE(WriteAll(OpenFileHandle(pdf, GENERIC_WRITE, 0, CREATE_ALWAYS).Get(), old));
    const std::vector<std::string> before = Matching(folder + "*");

    StartedProgram program(ProgramFolder() + "Scrivanto.exe", InputFolder() + "long.ps", {});
    const HWND options = kestrum::testing::WaitForDialog(L"Scrivanto", program.processId);
    ASSERT_NE(options, nullptr);
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(kestrum::testing::AnswerSaveDialog(WideFromUtf8(pdf), program.processId));
    // The save dialog asks before replacing the file.
    const HWND replace = kestrum::testing::WaitForDialogWithControl(IDYES, program.processId);
    ASSERT_NE(replace, nullptr);
    PostMessageW(replace, WM_COMMAND, IDYES, 0);

    const HWND progress =
        kestrum::testing::WaitForDialogWithControl(ctl::kProgressPages, program.processId);
    ASSERT_NE(progress, nullptr);
    wchar_t caption[64] = {};
    GetWindowTextW(progress, caption, 64);
    EXPECT_EQ(Utf8FromWide(caption), "Scrivanto");
    EXPECT_EQ(ButtonText(progress, ctl::kProgressTitle), "Creating \u201cLong Report\u201d");
    std::string first;
    const int firstPages = WaitForPages(progress, 1, first);
    std::string later;
    const int laterPages = WaitForPages(progress, firstPages + 1, later);
    EXPECT_GT(laterPages, firstPages) << first << " / " << later;
    EXPECT_TRUE(later.ends_with(" of 3000 pages converted")) << later;
    PostMessageW(GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0);

    const RunResult run = program.Finish();
    EXPECT_EQ(run.exitCode, 4u) << run.errors;
    EXPECT_EQ(ReadWholeFile(pdf), std::optional<std::string>(old));
    EXPECT_EQ(Matching(folder + "*"), before);
}

// A job that loops without ever reading again never comes back to be told
// of Cancel, yet the window still answers it, and the run ends as
// cancelled within the grace it gives Ghostscript, leaving nothing beside
// the chosen file and no run folder.
TEST_F(ScrivantoWine, CancelEndsAJobThatLoopsWithoutReading) {
    ConversionSettings settings = Defaults();
    settings.afterFinished = kDoNothingAfterwards;
    ASSERT_TRUE(Save(settings));
    const std::string folder = OutputFolder() + "Отчёты 2026\\";
    CreateFolder(folder);
    const std::string pdf = folder + "José's endless report.pdf";
    RemoveFile(pdf);
    const std::vector<std::string> before = Matching(folder + "*");

    StartedProgram program(ProgramFolder() + "Scrivanto.exe", InputFolder() + "endless.ps", {});
    const HWND options = kestrum::testing::WaitForDialog(L"Scrivanto", program.processId);
    ASSERT_NE(options, nullptr);
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(kestrum::testing::AnswerSaveDialog(WideFromUtf8(pdf), program.processId));
    const HWND progress =
        kestrum::testing::WaitForDialogWithControl(ctl::kProgressPages, program.processId);
    ASSERT_NE(progress, nullptr) << "no progress window while the job loops";
    const std::string runs = std::to_string(program.processId) + "-";
    ASSERT_EQ(RunFolders(runs).size(), 1u);
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);

    const RunResult run = program.Finish(30000);
    EXPECT_EQ(run.exitCode, 4u) << run.errors;
    EXPECT_EQ(Matching(folder + "*"), before);
    EXPECT_EQ(RunFolders(runs), std::vector<std::string>{});
}

// A job still on its way when the user closes the dialog (its sender
// neither sends nor ends) is taken into a private folder meanwhile, yet it
// does not hold the program: the run ends as cancelled and leaves no copy.
TEST_F(ScrivantoWine, DialogClosedWhileTheJobIsStillComingEndsAndLeavesNoCopy) {
    Defaults();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    const UniqueFile sender(writeEnd);
    SetHandleInformation(sender.Get(), HANDLE_FLAG_INHERIT, 0);
    StartedProgram program(ProgramFolder() + "Scrivanto.exe", UniqueFile(readEnd), {});
    ASSERT_TRUE(WriteAll(sender.Get(), "%!PS-Adobe-3.0\n%%Title: Still coming\n"));
    const HWND options = kestrum::testing::WaitForDialog(L"Scrivanto", program.processId);
    ASSERT_NE(options, nullptr);
    const std::string runs = std::to_string(program.processId) + "-";
    EXPECT_EQ(RunFolders(runs).size(), 1u);
    PostMessageW(options, WM_COMMAND, IDCANCEL, 0);

    const RunResult run = program.Finish();
    EXPECT_EQ(run.exitCode, 4u) << run.errors;
    EXPECT_EQ(RunFolders(runs), std::vector<std::string>{});
}

}  // namespace
