// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows loader against the real Ghostscript DLL beside this program,
// under Wine. The PDFs it writes into "ghostscript-dll-output" beside it are
// then checked with pdfinfo and qpdf by check_ghostscript_dll_output.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/ghostscript_library.h"
#include "platform/known_folders.h"
#include "platform/wide_text.h"

namespace {

// Ghostscript's gs_error_Quit: the normal end of a job read from standard input.
constexpr int kQuit = -101;
// Results at or below gs_error_Fatal end the run with an error.
constexpr int kFatal = -100;

constexpr const char* kOwnDllName = sizeof(void*) == 8 ? "gsdll64.dll" : "gsdll32.dll";

std::string ProgramFolder() {
    const std::string program = RunningProgramPath();
    return program.substr(0, program.find_last_of("\\/"));
}

std::string InProgramFolder(const std::string& name) {
    return ProgramFolder() + "\\" + name;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::string ReadFileStart(const std::string& path, DWORD size) {
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(size, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), size, &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The job in memory as the instance's standard input, read in whatever
// pieces Ghostscript asks for; what it writes is kept, its standard output
// apart from what it writes once it returned from the job.
class MemoryStreams final : public GhostscriptStreams {
public:
    explicit MemoryStreams(std::string job) : m_job(std::move(job)) {}

    int ReadInput(char* buffer, int length) override {
        const std::size_t count =
            std::min(static_cast<std::size_t>(length), m_job.size() - m_offset);
        m_job.copy(buffer, count, m_offset);
        m_offset += count;
        ++reads;
        return static_cast<int>(count);
    }
    void Output(std::string_view text) override { (m_exiting ? exitOutput : output) += text; }
    void ErrorOutput(std::string_view text) override { errors += text; }
    void Exiting() override { m_exiting = true; }

    std::string output;
    std::string exitOutput;
    std::string errors;
    int reads = 0;

private:
    bool m_exiting = false;
    std::string m_job;
    std::size_t m_offset = 0;
};

struct Conversion {
    GhostscriptRunCodes codes;
    std::string output;
    std::string exitOutput;
    std::string errors;
    int reads = 0;
};

bool Succeeded(const GhostscriptRunCodes& codes) {
    return (codes.init == 0 || codes.init == kQuit) && codes.exit == 0;
}

class GhostscriptDll : public testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryW(WideFromUtf8(OutputFolder()).c_str(), nullptr);
    }

    static std::string OutputFolder() { return InProgramFolder("ghostscript-dll-output"); }
    static std::string OutputPath(const std::string& name) { return OutputFolder() + "\\" + name; }

    // Converts `job`, given on standard input, to `pdf` in the output folder.
    Conversion Convert(const std::string& job, const std::string& pdf,
                       const std::vector<std::string>& options = {}) {
        MemoryStreams streams(job);
        Conversion result;
        {
            std::unique_ptr<GhostscriptInstance> instance = m_library->NewInstance(streams);
            if (!instance) {
                ADD_FAILURE() << "the DLL refused a new instance";
                return result;
            }
            std::vector<std::string> arguments{
                "scrivanto-test", "-dNOPAUSE",         "-dBATCH",
                "-dSAFER",        "-sDEVICE=pdfwrite", "-sOutputFile=" + OutputPath(pdf)};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back("-_");
            result.codes = instance->Run(arguments, TemporaryFolder());
        }
        result.output = streams.output;
        result.exitOutput = streams.exitOutput;
        result.errors = streams.errors;
        result.reads = streams.reads;
        return result;
    }

    void SetUp() override {
        GhostscriptLoad load = LoadGhostscriptLibrary(ProgramFolder());
        ASSERT_TRUE(load.library) << load.error;
        m_library = std::move(load.library);
    }

    std::unique_ptr<GhostscriptLibrary> m_library;
};

// A document of many pages, each with text in two fonts, rules and a
// filled shape, so the job spans many reads of standard input.
std::string MultiPageJob(int pages) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Loader test\n%%Pages: " + std::to_string(pages) +
                      "\n%%EndComments\n"
                      "/Heading { /Helvetica-Bold findfont 24 scalefont setfont } def\n"
                      "/Body { /Times-Roman findfont 11 scalefont setfont } def\n";
    for (int page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(page);
        job += "%%Page: " + number + " " + number + "\n";
        job += "Heading 72 770 moveto (Page " + number + ") show\nBody\n";
        for (int line = 0; line < 50; ++line) {
            job += "72 " + std::to_string(740 - line * 13) + " moveto (Line " +
                   std::to_string(line) + " of page " + number +
                   ": the quick brown fox jumps over the lazy dog.) show\n";
        }
        job += "0.2 0.4 0.8 setrgbcolor 72 40 " + std::to_string(page * 10) +
               " 20 rectfill 0 setgray\nshowpage\n";
    }
    return job + "%%EOF\n";
}

// A job that reads the bytes following its own text and stops with an
// error (an undefined name) unless they are exactly `expected`.
std::string SelfCheckingJob(const std::string& expected, const std::string& sent) {
    std::string hex;
    for (const unsigned char byte : expected) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return "%!PS\n/expected <" + hex + "> def\n" + "currentfile " +
           std::to_string(expected.size()) + " string readstring " + sent +
           "\npop expected ne { BytesChangedOnTheWay } if\n"
           "/Helvetica findfont 20 scalefont setfont 72 700 moveto (Bytes arrived unchanged) "
           "show showpage\n";
}

const std::string kAwkwardBytes{"\r\n\x1a\xff\r\n\x1a\x1a\xff\xff\n\r\0\x7f", 14};

TEST_F(GhostscriptDll, ReportsItsRevision) {
    EXPECT_GE(m_library->Revision(), 10000);
}

TEST_F(GhostscriptDll, ConvertsMultiPageJobFromStandardInput) {
    const std::string job = MultiPageJob(30);
    ASSERT_TRUE(WriteFileBytes(OutputPath("multipage.ps"), job));

    const Conversion conversion = Convert(job, "multipage.pdf");

    EXPECT_TRUE(Succeeded(conversion.codes))
        << conversion.codes.init << "/" << conversion.codes.exit << ": " << conversion.errors;
    EXPECT_GT(conversion.reads, 1) << "the job should arrive in several pieces";
    EXPECT_EQ(ReadFileStart(OutputPath("multipage.pdf"), 5), "%PDF-");
}

TEST_F(GhostscriptDll, EncryptsWithBothPasswords) {
    const char* user = std::getenv("SCRIVANTO_TEST_USER_PASSWORD");
    const char* owner = std::getenv("SCRIVANTO_TEST_OWNER_PASSWORD");
    ASSERT_TRUE(user && owner) << "the driver names both passwords";

    const Conversion conversion =
        Convert(MultiPageJob(2), "encrypted.pdf",
                {std::string("-sUserPassword=") + user, std::string("-sOwnerPassword=") + owner,
                 "-dKeyLength=128", "-dEncryptionR=3", "-dCompatibilityLevel=1.4"});

    EXPECT_TRUE(Succeeded(conversion.codes)) << conversion.errors;
}

TEST_F(GhostscriptDll, PassesEveryByteOfTheJobUnchanged) {
    const Conversion conversion =
        Convert(SelfCheckingJob(kAwkwardBytes, kAwkwardBytes), "bytes.pdf");

    EXPECT_TRUE(Succeeded(conversion.codes)) << conversion.codes.init << ": " << conversion.errors;
}

// The same job notices a single changed byte, so the test above can fail.
TEST_F(GhostscriptDll, SelfCheckingJobNoticesAChangedByte) {
    std::string changed = kAwkwardBytes;
    changed[2] = 'X';

    const Conversion conversion = Convert(SelfCheckingJob(kAwkwardBytes, changed), "changed.pdf");

    EXPECT_LE(conversion.codes.init, kFatal);
    EXPECT_NE(conversion.output.find("Error: /undefined in BytesChangedOnTheWay"),
              std::string::npos)
        << conversion.output;
}

// Ghostscript reports the PostScript error on its standard output and ends
// with its verdict on standard error; both reach the streams.
TEST_F(GhostscriptDll, GarbageJobFailsWithGhostscriptsErrorOnBothStreams) {
    const Conversion conversion =
        Convert("this is no PostScript at all ) \x01\x02 }}", "garbage.pdf");

    EXPECT_FALSE(Succeeded(conversion.codes));
    EXPECT_LE(conversion.codes.init, kFatal);
    EXPECT_NE(conversion.output.find("Error: /undefined in this"), std::string::npos)
        << conversion.output;
    EXPECT_NE(conversion.errors.find("Unrecoverable error"), std::string::npos)
        << conversion.errors;
}

// The loader says when Ghostscript returned from the job: what the job's
// EndPage prints as the device closes comes after it, the rest before.
TEST_F(GhostscriptDll, WhatTheDeviceClosingPrintsComesAfterTheJobReturned) {
    const Conversion conversion = Convert(
        "%!PS\n<< /EndPage { exch pop dup 2 eq { (Отчёты closing) = flush } if 2 ne } >> "
        "setpagedevice\n(Отчёты running) = flush showpage\n",
        "closing.pdf");

    EXPECT_TRUE(Succeeded(conversion.codes)) << conversion.errors;
    EXPECT_NE(conversion.output.find("Отчёты running"), std::string::npos) << conversion.output;
    EXPECT_EQ(conversion.output.find("closing"), std::string::npos) << conversion.output;
    EXPECT_EQ(conversion.exitOutput, "Отчёты closing\n");
}

// Folders that lack the DLL, or hold another DLL under its name.
struct LoadFailureCase {
    const char* name;
    const char* folder;
    const char* message;
};

class GhostscriptDllLoadFailure : public testing::TestWithParam<LoadFailureCase> {};

TEST_P(GhostscriptDllLoadFailure, SaysWhy) {
    const std::string folder = InProgramFolder(GetParam().folder);
    CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);

    const GhostscriptLoad load = LoadGhostscriptLibrary(folder);

    EXPECT_FALSE(load.library);
    EXPECT_NE(load.error.find(kOwnDllName), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(GetParam().message), std::string::npos) << load.error;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GhostscriptDllLoadFailure,
    testing::Values(LoadFailureCase{"Missing", "no-ghostscript",
                                    "was not found beside the program"},
                    LoadFailureCase{"OtherDll", "not-ghostscript",
                                    "is not a Ghostscript library: it lacks gsapi_new_instance"}),
    [](const testing::TestParamInfo<LoadFailureCase>& info) { return info.param.name; });

}  // namespace
