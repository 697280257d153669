// SPDX-License-Identifier: AGPL-3.0-or-later
// A job converted whole and converted in parts by several Ghostscript
// instances must come out the same: the same outcome and messages, the
// same number of pages, every page the same to the last pixel when
// rendered, and every bookmark and link leading to the same page. Only the
// time may differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include "platform/posix/subprocess.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/convert/split/split_jobs/split_jobs.h"

namespace {

bool Run(const std::vector<std::string>& argv) {
    const auto run = RunProcess(argv);
    return run && run->exitCode == 0;
}

// The jobs, made once for the whole suite in a folder of its own.
class JobFolder {
public:
    JobFolder() {
        Run({"sh", SCRIVANTO_SPLIT_JOBS "/make-jobs", m_folder.path()});
        for (const char* document : {"bzip2/manual.pdf.gz", "nettle-dev/nettle.pdf.gz",
                                     "valgrind/valgrind_manual.pdf.gz"}) {
            const std::string source = std::string("/usr/share/doc/") + document;
            const std::string name = fs::path(document).stem().stem().string();
            const std::string pdf = m_folder.file(name + ".pdf");
            if (fs::exists(source) && Run({"sh", "-c", "zcat \"$0\" > \"$1\"", source, pdf}))
                Run({"pdftops", pdf, m_folder.file(name + ".ps")});
        }
    }
    std::string Path(const std::string& file) const { return m_folder.file(file); }

private:
    TempFolder m_folder;
};

const JobFolder& Jobs() {
    static const JobFolder jobs;
    return jobs;
}

// Each page of `pdf` as pdftoppm renders it in grey at 50 dpi, as files in
// a new folder `into`, in page order.
std::vector<std::string> RenderedPages(const std::string& pdf, const std::string& into) {
    fs::create_directory(into);
    if (!Run({"pdftoppm", "-r", "50", "-gray", pdf, into + "/page"})) return {};
    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(into)) pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Where each bookmark and each link leads, by page number: "bookmark
// TITLE -> N" and "link on P -> N".
std::vector<std::string> Destinations(const std::string& pdf) {
    QPDF read;
    read.processFile(pdf.c_str());
    std::vector<QPDFObjectHandle> pages = read.getAllPages();
    const auto number = [&](QPDFObjectHandle page) {
        for (std::size_t at = 0; at < pages.size(); ++at)
            if (page.isIndirect() && pages[at].getObjGen() == page.getObjGen())
                return std::to_string(at + 1);
        return std::string("nowhere");
    };
    std::vector<std::string> destinations;
    QPDFOutlineDocumentHelper outlines(read);
    for (QPDFOutlineObjectHelper& outline : outlines.getTopLevelOutlines())
        destinations.push_back("bookmark " + outline.getTitle() + " -> " +
                               number(outline.getDestPage()));
    for (std::size_t at = 0; at < pages.size(); ++at) {
        QPDFObjectHandle annotations = pages[at].getKey("/Annots");
        for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
            QPDFObjectHandle destination = annotations.getArrayItem(i).getKey("/Dest");
            if (destination.isArray())
                destinations.push_back("link on " + std::to_string(at + 1) + " -> " +
                                       number(destination.getArrayItem(0)));
        }
    }
    return destinations;
}

// The text of each page as pdftotext reads it, in page order.
std::vector<std::string> PageTexts(const std::string& pdf, const std::string& into) {
    std::vector<std::string> texts;
    if (!Run({"pdftotext", "-enc", "UTF-8", pdf, into})) return texts;
    const std::string all = ReadTextFile(into);
    std::size_t start = 0;
    for (std::size_t feed = all.find('\f'); feed != std::string::npos;
         feed = all.find('\f', start)) {
        texts.push_back(all.substr(start, feed - start));
        start = feed + 1;
    }
    return texts;
}

struct Conversion : SplitConversion {
    std::vector<std::string> written;  // the folder's files afterwards
};

class SplitEquivalenceTest : public ConversionRunTest,
                             public ::testing::WithParamInterface<SplitJob> {
protected:
    // Converts the job into `folder`/out.pdf with splitting on or off.
    Conversion ConvertInto(const std::string& job, const std::string& folder, int parallel) {
        fs::create_directory(folder);
        settings().parallelConversion = parallel;
        ui.errors.clear();
        ui.notes.clear();
        ConversionRequest request;
        request.outputPath = folder + "/out.pdf";
        request.runAfterFinishedAction = false;
        const ConversionOutcome outcome = Convert(job, request);
        return {{outcome, last.workers, ui.errors, ui.notes}, Leftovers(folder)};
    }
};

TEST_P(SplitEquivalenceTest, SplitConversionGivesTheSamePdfPageForPage) {
    const SplitJob& job = GetParam();
    const std::string path = Jobs().Path(job.file);
    if (!fs::exists(path)) GTEST_SKIP() << job.file << " is not installed here";
    const std::string text = ReadTextFile(path);

    const Conversion whole = ConvertInto(text, out.file("whole"), 0);
    const Conversion split = ConvertInto(text, out.file("split"), 1);

    ExpectSameEnding(job, whole, split);
    EXPECT_EQ(split.written, whole.written);
    if (job.outcome == ConversionOutcome::Failed) {
        EXPECT_TRUE(whole.written.empty()) << whole.written[0];
        return;
    }

    const std::vector<std::string> wholePages =
        RenderedPages(out.file("whole/out.pdf"), out.file("whole-pages"));
    const std::vector<std::string> splitPages =
        RenderedPages(out.file("split/out.pdf"), out.file("split-pages"));
    ASSERT_FALSE(wholePages.empty());
    EXPECT_EQ(Destinations(out.file("split/out.pdf")), Destinations(out.file("whole/out.pdf")));
    EXPECT_EQ(PageTexts(out.file("split/out.pdf"), out.file("split.txt")),
              PageTexts(out.file("whole/out.pdf"), out.file("whole.txt")));
    ASSERT_EQ(splitPages.size(), wholePages.size());
    for (std::size_t page = 0; page < wholePages.size(); ++page)
        EXPECT_TRUE(ReadTextFile(splitPages[page]) == ReadTextFile(wholePages[page]))
            << "page " << page + 1 << " differs";
}

constexpr ConversionOutcome kWritten = ConversionOutcome::Written;

INSTANTIATE_TEST_SUITE_P(SmallJobs, SplitEquivalenceTest, ::testing::ValuesIn(kSmallSplitJobs),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Manuals, SplitEquivalenceTest,
                         ::testing::Values(SplitJob{"Bzip2", "manual.ps", kWritten, false},
                                           SplitJob{"Nettle", "nettle.ps", kWritten, true},
                                           SplitJob{"Valgrind", "valgrind_manual.ps", kWritten,
                                                    true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
