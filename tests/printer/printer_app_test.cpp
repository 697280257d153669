// SPDX-License-Identifier: AGPL-3.0-or-later
// The printer application as its clients meet it: CUPS's conformance files,
// every format it advertises, a private scheduler's driverless queue, and
// clients that claim to be someone they are not.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIppToolFiles = "/usr/share/cups/ipptool";

// The printer application with its own socket, port, state and printer
// settings under a fresh folder, converting with the build's program.
class PrinterApp {
public:
    explicit PrinterApp(const std::string& root) : m_root(root), m_port(FreePort()) {
        WriteTextFile(m_root + "/printer.conf",
                      std::string("program = ") + SCRIVANTO_BINARY + "\n");
        m_process = std::make_unique<Background>(
            "env SCRIVANTO_PRINTER_CONF=" + Quote(m_root + "/printer.conf") + " " +
                Quote(SCRIVANTO_PRINTER_APP) + " --socket " + Quote(Socket()) + " --port " +
                std::to_string(m_port) + " --state " + Quote(m_root + "/state") + " --delivery " +
                Quote(SCRIVANTO_DELIVER),
            LogPath());
    }
    std::string Socket() const { return m_root + "/printer.sock"; }
    std::string LogPath() const { return m_root + "/app.log"; }
    // The printer as a local client reaches it, through the socket.
    std::string Uri() const {
        std::string encoded;
        for (char c : Socket()) encoded += c == '/' ? std::string("%2F") : std::string(1, c);
        return "ipp://" + encoded + "/ipp/print";
    }
    std::string LoopbackUri() const {
        return "ipp://127.0.0.1:" + std::to_string(m_port) + "/ipp/print";
    }
    bool Answers() const {
        return WaitFor([&] {
            return Shell("ipptool -T 2 " + Uri() + " get-printer-attributes.test").exitCode == 0;
        });
    }

private:
    std::string m_root;
    int m_port;
    std::unique_ptr<Background> m_process;
};

// An ipptool test of one request to the printer that must succeed;
// `attributes` follow the ones every request has.
std::string IppToolTest(const std::string& operation, const std::string& attributes) {
    return "{\n  NAME \"" + operation + "\"\n  OPERATION " + operation +
           "\n  GROUP operation-attributes-tag\n"
           "  ATTR charset attributes-charset utf-8\n"
           "  ATTR naturalLanguage attributes-natural-language en\n"
           "  ATTR uri printer-uri $uri\n" +
           attributes + "  STATUS successful-ok\n}\n";
}

// One job, with the title and the claimed user the test gives; "hold"
// keeps the job until it is released or cancelled.
const std::string kPrintTest = IppToolTest("Print-Job", R"(  ATTR name requesting-user-name $claimed
  ATTR name job-name $title
  ATTR mimeMediaType document-format $filetype
  GROUP job-attributes-tag
  ATTR keyword job-hold-until $hold
  FILE $filename
  EXPECT job-id
)");

class PrinterAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the application runs as root and makes accounts";
        std::string pattern = "/tmp/scrivanto-app-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The users reach the socket and the job files.
        ::chmod(root.c_str(), 0755);
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/jobs");
        app = std::make_unique<PrinterApp>(root);
        ASSERT_TRUE(app->Answers()) << ReadTextFile(app->LogPath());
        jose = std::make_unique<ThrowawayUser>(root + "/home", "jose");
        documents = DocumentsOf(*jose);
        WriteTextFile(root + "/jobs/print.test", kPrintTest);
    }
    void TearDown() override {
        app.reset();
        jose.reset();
        if (!root.empty()) fs::remove_all(root);
    }

    // The user's desktop names a documents folder "Documents José".
    static std::string DocumentsOf(const ThrowawayUser& who) {
        who.Run(
            "mkdir -p .config && echo 'XDG_DOCUMENTS_DIR=\"$HOME/Documents José\"' > "
            ".config/user-dirs.dirs");
        return who.Home() + "/Documents José";
    }
    std::string JobFile(const std::string& name) const { return root + "/jobs/" + name; }
    // A document of two pages saying "Page 1" and "Page 2", made by
    // Ghostscript's `device` ("" for the PostScript itself).
    std::string Document(const std::string& name, const std::string& device) const {
        const std::string postScript = JobFile("pages.ps");
        if (!fs::exists(postScript)) WriteTextFile(postScript, PostScriptJob(2, "Pages"));
        if (device.empty()) return postScript;
        const std::string made = JobFile(name);
        const Ran ran = Shell("gs -q -dNOPAUSE -dBATCH -r150 -sPAPERSIZE=a4 -sDEVICE=" + device +
                              " -sOutputFile=" + Quote(made) + " " + Quote(postScript));
        EXPECT_EQ(ran.exitCode, 0) << ran.output;
        ::chmod(made.c_str(), 0644);
        return made;
    }
    // Prints `file` with ipptool as `who`, claiming to be `claimed`.
    Ran Print(const ThrowawayUser* who, const std::string& file, const std::string& type,
              const std::string& title, const std::string& claimed, const std::string& uri = {},
              const std::string& hold = "no-hold") const {
        const std::string command =
            "ipptool -t -d claimed=" + Quote(claimed) + " -d title=" + Quote(title) +
            " -d filetype=" + Quote(type) + " -d hold=" + hold + " -f " + Quote(file) + " " +
            Quote(uri.empty() ? app->Uri() : uri) + " " + Quote(JobFile("print.test"));
        return who != nullptr ? who->Run(command) : Shell(command);
    }
    // The PDF `name` is complete in `folder`.
    static bool Made(const std::string& folder, const std::string& name) {
        const std::string path = folder + "/" + name;
        return fs::exists(path) && Shell("qpdf --check " + Quote(path)).exitCode == 0;
    }

    std::string root;
    std::unique_ptr<PrinterApp> app;
    std::unique_ptr<ThrowawayUser> jose;
    std::string documents;
};

TEST_F(PrinterAppTest, PassesCupsConformanceFiles) {
    const std::string pdf = Document("conformance.pdf", "pdfwrite");
    const Ran ran = jose->Run(std::string("cd ") + kIppToolFiles + " && ipptool -t -f " +
                              Quote(pdf) + " " + Quote(app->Uri()) +
                              " ipp-1.1.test ipp-2.0.test ipp-everywhere.test print-job.test "
                              "create-job.test cancel-current-job.test");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
}

// Every format the printer advertises becomes a PDF in the user's documents
// folder, named after the job; vector formats keep their text, raster
// pages the size they were made at (A4, as PAPPL scales images to).
TEST_F(PrinterAppTest, EveryAdvertisedFormatBecomesAPdf) {
    struct Format {
        const char* label;
        const char* type;
        const char* device;  // "" for PostScript as it is
        const char* file;
        bool vector;
    };
    const Format formats[] = {
        {"PDF", "application/pdf", "pdfwrite", "pages.pdf", true},
        {"PostScript", "application/postscript", "", "pages.ps", true},
        {"PWG raster", "image/pwg-raster", "pwgraster", "pages.pwg", false},
        {"Apple raster", "image/urf", "urf", "pages.urf", false},
        {"JPEG", "image/jpeg", "jpeg", "pages.jpg", false},
        {"PNG", "image/png", "png16m", "pages.png", false},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.type);
        const std::string title = std::string("Отчёты 2026 ") + format.label;
        const Ran printed = Print(jose.get(), Document(format.file, format.device), format.type,
                                  title, jose->Name());
        ASSERT_EQ(printed.exitCode, 0) << printed.output;
        const std::string name = title + ".pdf";
        ASSERT_TRUE(WaitFor([&] { return Made(documents, name); }, 120))
            << ReadTextFile(app->LogPath());
        const std::string pdf = Quote(documents + "/" + name);
        const std::string text = Shell("pdftotext " + pdf + " -").output;
        if (format.vector) {
            EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
            EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
        }
        if (!format.vector) {
            const std::string info = Shell("pdfinfo " + pdf).output;
            EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595[.0-9]* x 84[12]")))
                << info;
        }
    }
}

// A client's requesting-user-name is only what it claims.
TEST_F(PrinterAppTest, AForgedUserNameOnTheSocketPrintsForTheRealUser) {
    ThrowawayUser maria(root + "/home", "maria");
    const std::string theirs = DocumentsOf(maria);
    const Ran printed = Print(jose.get(), Document("forged.ps", ""), "application/postscript",
                              "Forged", maria.Name());
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_TRUE(WaitFor([&] { return Made(documents, "Forged.pdf"); }, 60))
        << ReadTextFile(app->LogPath());
    EXPECT_FALSE(fs::exists(theirs + "/Forged.pdf"));
}

// Root, and a client over the loopback port that proves nobody, are refused
// before a job exists: nothing is converted for them.
TEST_F(PrinterAppTest, UnprovenAndRootJobsAreRefused) {
    const std::string file = Document("refused.ps", "");
    const struct {
        const char* shows;
        bool asRoot;
        bool overLoopback;
        const char* status;
    } cases[] = {
        {"root on the socket", true, false, "client-error-forbidden"},
        {"a user over the loopback port", false, true, "client-error-not-authenticated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        const Ran printed =
            Print(c.asRoot ? nullptr : jose.get(), file, "application/postscript", "Refused",
                  c.asRoot ? "root" : jose->Name(), c.overLoopback ? app->LoopbackUri() : "");
        EXPECT_NE(printed.exitCode, 0);
        EXPECT_NE(printed.output.find(c.status), std::string::npos) << printed.output;
    }
    // No job was ever made.
    EXPECT_EQ(ReadTextFile(app->LogPath()).find("[Job "), std::string::npos);
    EXPECT_FALSE(fs::exists(documents + "/Refused.pdf"));
}

// Another user neither sees nor cancels a held job of José's.
TEST_F(PrinterAppTest, AUserCannotListOrCancelAnothersJobs) {
    ThrowawayUser maria(root + "/home", "maria");
    const Ran printed = Print(jose.get(), Document("held.ps", ""), "application/postscript", "Held",
                              jose->Name(), "", "indefinite");
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    const std::string listAll = "ipptool -t -v -d which-jobs=all " + Quote(app->Uri()) + " " +
                                Quote(std::string(kIppToolFiles) + "/get-jobs.test");
    EXPECT_EQ(maria.Run(listAll).output.find("Held"), std::string::npos);
    EXPECT_NE(jose->Run(listAll).output.find("Held"), std::string::npos);
    WriteTextFile(JobFile("cancel.test"), IppToolTest("Cancel-Job",
                                                      "  ATTR integer job-id 1\n"
                                                      "  ATTR name requesting-user-name $user\n"));
    const std::string cancel =
        "ipptool -t " + Quote(app->Uri()) + " " + Quote(JobFile("cancel.test"));
    const Ran refused = maria.Run(cancel);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("client-error-not-authorized"), std::string::npos)
        << refused.output;
    const Ran cancelled = jose->Run(cancel);
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.output;
}

// CUPS's own driverless queue for the application: no driver of its own,
// PDF all the way, and PostScript, PDF and text become PDFs of their user.
TEST_F(PrinterAppTest, ACupsEverywhereQueuePrintsThroughIt) {
    // PAPPL alone would name Apple raster here.
    const Ran described =
        Shell("ipptool -tv " + Quote(app->Uri()) + " get-printer-attributes.test");
    EXPECT_NE(described.output.find("document-format-preferred (mimeMediaType) = application/pdf"),
              std::string::npos)
        << described.output;
    PrivateCups cups(PrivateCups::Backend::Missing);
    ASSERT_TRUE(cups.Running());
    const Ran added = Shell(cups.Client() + "lpadmin -p Scrivanto -E -v " + Quote(app->Uri()) +
                            " -m everywhere -o printer-op-policy=authenticated");
    ASSERT_EQ(added.exitCode, 0) << added.output;
    // The queue's description is CUPS's own, made from the printer's
    // answers: it names no filter program, and prefers PDF to raster.
    const std::string ppd = cups.Root() + "/etc/ppd/Scrivanto.ppd";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(ppd); }, 10));
    const std::string description = ReadTextFile(ppd);
    EXPECT_NE(description.find("*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\""),
              std::string::npos)
        << description;
    for (std::size_t at = description.find("*cupsFilter"); at != std::string::npos;
         at = description.find("*cupsFilter", at + 1)) {
        const std::string line = description.substr(at, description.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(" -\"")) << line;
    }
    WriteTextFile(JobFile("notes.txt"), "Quarterly notes\n");
    ::chmod(JobFile("notes.txt").c_str(), 0644);
    // CUPS's own text filter writes its text without a map back to
    // Unicode: only the pages count there.
    const struct {
        std::string file;
        const char* title;
        bool keepsText;
    } jobs[] = {{Document("lp.ps", ""), "Отчёты 2026", true},
                {Document("lp.pdf", "pdfwrite"), "Отчёты 2026 PDF", true},
                {JobFile("notes.txt"), "Notes", false}};
    for (const auto& job : jobs) {
        const Ran lp = jose->Run(cups.Client() + "lp -d Scrivanto -t " + Quote(job.title) + " " +
                                 Quote(job.file));
        ASSERT_EQ(lp.exitCode, 0) << lp.output;
    }
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.title);
        const std::string name = std::string(job.title) + ".pdf";
        ASSERT_TRUE(WaitFor([&] { return Made(documents, name); }, 120))
            << cups.JobLog() << ReadTextFile(app->LogPath());
        const std::string text = Shell("pdftotext " + Quote(documents + "/" + name) + " -").output;
        if (job.keepsText) {
            EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
        }
    }
    // What the scheduler sent was PDF, not raster.
    const std::string log = ReadTextFile(cups.Root() + "/log/error_log");
    EXPECT_EQ(CountOf(log, "final_content_type=\\\"application/pdf\\\""), 3u) << cups.JobLog();
}

}  // namespace
