// SPDX-License-Identifier: AGPL-3.0-or-later
// Joining PDF parts that the real Ghostscript library wrote, as a split
// conversion makes them: by copying their objects, and by libqpdf, which
// joins whatever the copy cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "convert/pdf/pdf_merge.h"
#include "convert/split/split_parts.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include "tests/convert/conversion_fixture.h"
#include "tests/support/pdf_inspect.h"

namespace {

constexpr int kArchive = 6;

// A job whose pages each show one word in a large font.
std::string WordsJob(const std::vector<std::string>& words, const std::string& extra = "") {
    std::string pages;
    for (const std::string& word : words)
        pages += "72 600 moveto (" + word + ") show " + extra + "showpage\n";
    return "%!PS-Adobe-3.0\n%%EndComments\n/Helvetica findfont 30 scalefont setfont\n" + pages +
           "%%EOF\n";
}

// Draws the same 64x64 grey picture of noise on a page.
const std::string kPicture = [] {
    std::string hex;
    unsigned value = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        value = value * 1103515245u + 12345u;
        const char* digits = "0123456789abcdef";
        hex += digits[(value >> 16) & 15];
        hex += digits[(value >> 20) & 15];
    }
    return "gsave 100 100 translate 200 200 scale 64 64 8 [64 0 0 -64 0 64] <" + hex +
           "> image grestore ";
}();

std::vector<std::string> PageTexts(const std::string& pdf) {
    std::vector<std::string> pages;
    std::istringstream text(PdfText(pdf));
    std::string page;
    while (std::getline(text, page, '\f')) {
        std::istringstream words(page);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        pages.push_back(joined);
    }
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The object number of each image shown, page by page.
std::vector<std::string> ImageObjects(const std::string& pdf) {
    std::istringstream table(PdfImages(pdf));
    std::vector<std::string> objects;
    std::string line;
    std::getline(table, line);  // heading
    std::getline(table, line);  // rule
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(fields), {}};
        if (row.size() > 10) objects.push_back(row[10]);
    }
    return objects;
}

struct Joiner {
    const char* name;
    // Joins, and says whether the parts' objects were copied.
    MergeResult (*join)(const std::vector<std::string>&, const std::vector<PartPage>&,
                        const std::string&, bool& copied);
    bool objectStreams;  // packs small objects from PDF 1.5 on
};

MergeResult CopyJoin(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                     const std::string& output, bool& copied) {
    SplitParts split(parts);
    const MergeResult result = split.Join(order, output);
    copied = split.JoinedByCopy();
    return result;
}

MergeResult QpdfJoin(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                     const std::string& output, bool& copied) {
    copied = false;
    return MergePdfParts(parts, order, output);
}

const Joiner kJoiners[] = {{"Copied", CopyJoin, false}, {"Libqpdf", QpdfJoin, true}};

class PartsTest : public ConversionRunTest {
protected:
    // Converts `job` into a part named `name` inside `folder`.
    std::string Part(const std::string& job, const std::string& name,
                     const std::string& folder = {}) {
        const std::string path = (folder.empty() ? out.path() : folder) + "/" + name;
        ConversionRequest request;
        request.outputPath = path;
        request.runAfterFinishedAction = false;
        EXPECT_EQ(Convert(job, request), ConversionOutcome::Written)
            << (ui.errors.empty() ? "" : ui.errors[0]);
        return path;
    }
};

class PdfMergeTest : public PartsTest, public ::testing::WithParamInterface<Joiner> {
protected:
    // A join of Ghostscript's own parts that succeeds must have taken the
    // way the parameter names, not the other one.
    MergeResult Join(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                     const std::string& output) {
        bool copied = false;
        const MergeResult result = GetParam().join(parts, order, output, copied);
        if (result.ok) {
            EXPECT_EQ(copied, GetParam().join == CopyJoin);
        }
        return result;
    }
};

TEST_P(PdfMergeTest, PagesComeInTheOrderGivenAcrossPartsInFoldersOfAnyName) {
    const std::string folder = out.file("Отчёты 2026");
    fs::create_directory(folder);
    const std::vector<std::string> parts = {
        Part(WordsJob({"Alpha", "Gamma", "Epsilon"}), "José 1.pdf", folder),
        Part(WordsJob({"Beta", "Delta"}), "José 2.pdf", folder)};
    const std::string merged = folder + "/José.pdf";

    const MergeResult result = Join(parts, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(PageTexts(merged),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
}

// The document information, XMP metadata and output intent come from part
// 0 alone, whichever part is the archive one; the version is the highest.
TEST_P(PdfMergeTest, DocumentEntriesComeFromTheFirstPartAndTheVersionFromTheHighest) {
    struct Case {
        int firstLevel;
        int secondLevel;
        bool archive;
        const char* version;
        bool objectStreams;  // only from 1.5 on do readers know them
    };
    const Case cases[] = {{kArchive, 1, true, "1.7", true}, {1, kArchive, false, "1.7", true},
                          {1, 3, false, "1.6", true},       {3, 1, false, "1.6", true},
                          {0, 1, false, "1.4", false},      {2, 0, false, "1.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstLevel) + " then " + std::to_string(c.secondLevel));
        settings().compatibility = c.firstLevel;
        settings().title = "Отчёты 2026";
        settings().author = "José Núñez";
        const std::string first = Part(WordsJob({"One"}), "first.pdf");
        settings().compatibility = c.secondLevel;
        settings().title = "Someone else's";
        settings().author = "Nobody";
        const std::string second = Part(WordsJob({"Two"}), "second.pdf");
        const std::string merged = out.file("merged.pdf");

        const MergeResult result = Join({first, second}, {{0, 0}, {1, 0}}, merged);

        ASSERT_TRUE(result.ok) << result.reason;
        const std::string info = PdfInfo(merged);
        EXPECT_EQ(PdfInfoField(info, "Title"), "Отчёты 2026") << info;
        EXPECT_EQ(PdfInfoField(info, "Author"), "José Núñez") << info;
        EXPECT_EQ(PdfInfoField(info, "Pages"), "2") << info;
        const std::string raw = ReadTextFile(merged);
        EXPECT_EQ(raw.substr(0, 8), std::string("%PDF-") + c.version);
        EXPECT_EQ(raw.find("/ObjStm") != std::string::npos,
                  c.objectStreams && GetParam().objectStreams);
        const std::string body = UncompressedPdf(merged);
        EXPECT_EQ(body.find("/OutputIntents") != std::string::npos, c.archive);
        EXPECT_EQ(body.find("/DestOutputProfile") != std::string::npos, c.archive);
        EXPECT_EQ(body.find("/Encrypt"), std::string::npos);
        EXPECT_NE(body.find("/ID ["), std::string::npos);
        const std::string xmp = PdfMetadata(merged);
        EXPECT_EQ(xmp.find("pdfaid:part") != std::string::npos, c.archive) << xmp;
        if (c.archive) {
            EXPECT_NE(xmp.find("Отчёты 2026"), std::string::npos) << xmp;
        }
        EXPECT_EQ(xmp.find("Someone else"), std::string::npos) << xmp;
    }
}

// Each part embeds the picture and the font subset; the merged file holds
// one of each, and both pages still show them.
TEST_P(PdfMergeTest, StreamsThePartsRepeatAreKeptOnce) {
    settings().compatibility = kArchive;
    const std::string job = WordsJob({"Same"}, kPicture);
    const std::vector<std::string> parts = {Part(job, "a.pdf"), Part(job, "b.pdf")};
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = Join(parts, {{0, 0}, {1, 0}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    const std::string body = UncompressedPdf(merged);
    EXPECT_EQ(Count(body, "/Subtype /Image"), 1u);
    EXPECT_EQ(Count(body, "/Subtype /Type1C"), 1u);  // the font program
    EXPECT_EQ(PageTexts(merged), (std::vector<std::string>{"Same", "Same"}));
    const std::vector<std::string> shown = ImageObjects(merged);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 1u);
    EXPECT_LT(fs::file_size(merged), fs::file_size(parts[0]) + fs::file_size(parts[1]) / 2);
}

// Which of `pages` `target` is (1-based); 0 when none.
int PageNumber(const std::vector<QPDFObjectHandle>& pages, QPDFObjectHandle target) {
    for (std::size_t page = 0; page < pages.size(); ++page)
        if (target.isIndirect() && pages[page].getObjGen() == target.getObjGen())
            return static_cast<int>(page) + 1;
    return 0;
}

// The merged page a link on merged page `from` leads to (1-based); 0 when
// it leads nowhere.
int LinkTarget(const std::string& pdf, int from) {
    QPDF merged;
    merged.processFile(pdf.c_str());
    std::vector<QPDFObjectHandle> pages = merged.getAllPages();
    QPDFObjectHandle annotations = pages.at(static_cast<std::size_t>(from - 1)).getKey("/Annots");
    if (!annotations.isArray() || annotations.getArrayNItems() != 1) return 0;
    return PageNumber(pages, annotations.getArrayItem(0).getKey("/Dest").getArrayItem(0));
}

// Links inside a part lead to the same pages after the merge, whether the
// page they lead to comes before or after them.
TEST_P(PdfMergeTest, LinksKeepLeadingToTheirPages) {
    const std::string link =
        "[ /Rect [70 590 300 630] /Page 3 /View [/XYZ null null null] "
        "/Subtype /Link /Border [0 0 0] /ANN pdfmark ";
    const std::string back =
        "[ /Rect [70 590 300 630] /Page 1 /View [/XYZ null null null] "
        "/Subtype /Link /Border [0 0 0] /ANN pdfmark ";
    const std::string job =
        "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
        "72 600 moveto (Contents) show " +
        link +
        "showpage\n"
        "72 600 moveto (Middle) show showpage\n"
        "72 600 moveto (End) show " +
        back + "showpage\n";
    const std::vector<std::string> parts = {Part(job, "a.pdf"), Part(WordsJob({"Other"}), "b.pdf")};
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = Join(parts, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(LinkTarget(merged, 1), 4);
    EXPECT_EQ(LinkTarget(merged, 4), 1);
}

int PageObjects(const std::string& pdf) {
    QPDF read;
    read.processFile(pdf.c_str());
    int pages = 0;
    for (QPDFObjectHandle object : read.getAllObjects())
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page")) ++pages;
    return pages;
}

// The page a bookmark titled `title` leads to in the merged file (1-based);
// 0 when there is no such bookmark or it leads nowhere.
int BookmarkTarget(const std::string& pdf, const std::string& title) {
    QPDF merged;
    merged.processFile(pdf.c_str());
    std::vector<QPDFObjectHandle> pages = merged.getAllPages();
    QPDFOutlineDocumentHelper outlines(merged);
    for (QPDFOutlineObjectHelper& outline : outlines.getTopLevelOutlines()) {
        if (outline.getTitle() == title) return PageNumber(pages, outline.getDestPage());
    }
    return 0;
}

// Part 0 draws an empty page where another part's page belongs; its links
// and bookmarks (here one titled "Глава 2" in UTF-16) to that page lead to
// the other part's page.
TEST_P(PdfMergeTest, WhatLeadsToAStandInLeadsToThePageItStandsFor) {
    const std::string job =
        "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
        "72 600 moveto (Own) show showpage\n"
        "showpage\n"
        "72 600 moveto (Last) show "
        "[ /Rect [70 590 300 630] /Page 2 /View [/XYZ null null null] "
        "/Subtype /Link /Border [0 0 0] /ANN pdfmark "
        "[ /Title <FEFF0413043B04300432043000200032> /Page 2 /View [/XYZ null null null] /OUT "
        "pdfmark showpage\n";
    const std::vector<std::string> parts = {Part(job, "a.pdf"), Part(WordsJob({"Other"}), "b.pdf")};
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = Join(parts, {{0, 0}, {1, 0, 1}, {0, 2}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(PageTexts(merged), (std::vector<std::string>{"Own", "Other", "Last"}));
    EXPECT_EQ(LinkTarget(merged, 3), 2);
    EXPECT_EQ(BookmarkTarget(merged, "Глава 2"), 2);
    EXPECT_EQ(PageObjects(merged), 3);
}

TEST_P(PdfMergeTest, AnyFaultFailsWithTheReasonAndLeavesNoFile) {
    const std::string good = Part(WordsJob({"Fine", "Also fine"}), "good.pdf");
    const std::string whole = ReadTextFile(good);
    WriteTextFile(out.file("cut.pdf"), whole.substr(0, whole.size() / 2));
    WriteTextFile(out.file("text.pdf"), "not a PDF at all\n");
    std::string bent = whole;
    bent.replace(bent.rfind("startxref") + 10, 3, "999");
    WriteTextFile(out.file("bent.pdf"), bent);
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        std::vector<PartPage> order;
        const char* because;
    };
    const Case cases[] = {
        {"cut short", {good, out.file("cut.pdf")}, {{0, 0}, {1, 0}}, "cut.pdf"},
        {"not a PDF", {good, out.file("text.pdf")}, {{0, 0}, {1, 0}}, "text.pdf"},
        {"wrong cross-reference", {out.file("bent.pdf")}, {{0, 0}}, "bent.pdf"},
        {"missing", {good, out.file("gone.pdf")}, {{0, 0}}, "gone.pdf"},
        {"no such page", {good}, {{0, 0}, {0, 2}}, "part 0 has no page 3"},
        {"no such part", {good}, {{1, 0}}, "there is no part 1"},
        {"no parts", {}, {}, "there are no parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string merged = out.file("José merged.pdf");

        const MergeResult result = Join(c.parts, c.order, merged);

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason.rfind("The converted parts could not be joined into one PDF: ", 0),
                  0u)
            << result.reason;
        EXPECT_NE(result.reason.find(c.because), std::string::npos) << result.reason;
        EXPECT_FALSE(fs::exists(merged));
    }
}

// A page left out of the join (the last of a job cut off) is not carried
// along unseen in the file.
TEST_F(PartsTest, OnlyThePagesJoinedAreCopied) {
    SplitParts parts(
        {Part(WordsJob({"Alpha", "Beta", "Gamma"}), "a.pdf"), Part(WordsJob({"Delta"}), "b.pdf")});
    std::string reason;
    EXPECT_EQ(parts.PageCounts(reason), (std::vector<int>{3, 1})) << reason;
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = parts.Join({{0, 0}, {1, 0}, {0, 1}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_TRUE(parts.JoinedByCopy());
    EXPECT_EQ(PageTexts(merged), (std::vector<std::string>{"Alpha", "Delta", "Beta"}));
    EXPECT_EQ(PageObjects(merged), 3);
}

// A part that libqpdf rewrote with its small objects packed into object
// streams is not of the shape Ghostscript writes; libqpdf counts and joins.
TEST_F(PartsTest, PartsOfAnotherShapeAreJoinedByLibqpdf) {
    settings().compatibility = 4;
    const std::string plain = Part(WordsJob({"One"}), "plain.pdf");
    const std::string written = Part(WordsJob({"Two", "Three"}), "written.pdf");
    const std::string packed = out.file("packed.pdf");
    {
        QPDF read;
        read.processFile(written.c_str());
        QPDFWriter writer(read, packed.c_str());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    }
    SplitParts parts({plain, packed});
    std::string reason;
    EXPECT_EQ(parts.PageCounts(reason), (std::vector<int>{1, 2})) << reason;
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = parts.Join({{1, 0}, {0, 0}, {1, 1}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_FALSE(parts.JoinedByCopy());
    EXPECT_EQ(PageTexts(merged), (std::vector<std::string>{"Two", "One", "Three"}));
}

// A part whose page refers to an object its cross-reference table calls
// free cannot be copied; libqpdf, which reads such a reference as null,
// joins it instead.
TEST_F(PartsTest, APartReferringToAFreeObjectIsJoinedByLibqpdf) {
    const std::string good = Part(WordsJob({"Alpha", "Beta"}), "good.pdf");
    std::string bytes = ReadTextFile(good);
    const std::size_t contents = bytes.find("/Contents ");
    ASSERT_NE(contents, std::string::npos);
    const int number = std::atoi(bytes.c_str() + contents + 10);
    const std::size_t table = bytes.rfind("\nxref\n");
    ASSERT_NE(table, std::string::npos);
    // "xref", "0 n" and the free entry 0 come first; entries are 20 bytes.
    const std::size_t entry = bytes.find('\n', bytes.find('\n', table + 1) + 1) + 1 + 20 * number;
    bytes.replace(entry, 18, "0000000000 65535 f");
    const std::string freed = out.file("freed.pdf");
    WriteTextFile(freed, bytes);
    SplitParts parts({freed});
    const std::string merged = out.file("merged.pdf");

    const MergeResult result = parts.Join({{0, 0}, {0, 1}}, merged);

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_FALSE(parts.JoinedByCopy());
    EXPECT_EQ(PdfInfoField(PdfInfo(merged), "Pages"), "2");
}

INSTANTIATE_TEST_SUITE_P(Joins, PdfMergeTest, ::testing::ValuesIn(kJoiners),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
