// SPDX-License-Identifier: AGPL-3.0-or-later
// The jobs a split conversion must convert exactly as an unsplit one does,
// for the native and the Windows suites.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "convert/conversion_run.h"

struct SplitJob {
    std::string name;
    // A job make-jobs writes, or a document of the system's documentation
    // turned into PostScript.
    std::string file;
    ConversionOutcome outcome;
    // False where a splitter may rightly decline: a font from a page that
    // later pages use, a job cut short, a job that fails, fewer pages than
    // splitting pays for.
    bool mustSplit;
};

inline void PrintTo(const SplitJob& job, std::ostream* out) {
    *out << job.file;
}

// The small jobs make-jobs writes, each a case splitting finds hard.
inline const SplitJob kSmallSplitJobs[] = {
    {"PrologFonts", "prolog-fonts.ps", ConversionOutcome::Written, true},
    {"FontFromPageOne", "font-from-page-one.ps", ConversionOutcome::Written, false},
    {"PageSizes", "page-sizes.ps", ConversionOutcome::Written, true},
    {"PagesAtEnd", "pages-atend.ps", ConversionOutcome::Written, true},
    {"CutOff", "cut-off.ps", ConversionOutcome::WrittenFromCutJob, false},
    {"ErrorOnPageTwo", "error-on-page-two.ps", ConversionOutcome::Failed, false},
    {"LinksByPageNumber", "links-by-page-number.ps", ConversionOutcome::Written, true},
    // Pages that hand state on to later pages: whether split or not, each
    // comes out as one instance makes it.
    {"ShowpageRedefined", "showpage-redefined.ps", ConversionOutcome::Written, false},
    {"Counter", "counter.ps", ConversionOutcome::Written, false},
    {"ComputedSetpagedevice", "computed-setpagedevice.ps", ConversionOutcome::Written, false},
    {"ComputedPdfmark", "computed-pdfmark.ps", ConversionOutcome::Written, false},
    {"ProcedureFromPage", "procedure-from-page.ps", ConversionOutcome::Written, false},
    {"InheritedFont", "inherited-font.ps", ConversionOutcome::Written, false},
    {"GlobalMemory", "global-memory.ps", ConversionOutcome::Written, false},
    {"OperandLeft", "operand-left.ps", ConversionOutcome::Written, false},
    {"DictionaryLeftOpen", "dictionary-left-open.ps", ConversionOutcome::Written, false},
    {"ArrayCounter", "array-counter.ps", ConversionOutcome::Written, false},
    {"StringBuffer", "string-buffer.ps", ConversionOutcome::Written, false},
    {"ResourceFromPage", "resource-from-page.ps", ConversionOutcome::Written, false},
    {"RandomNumbers", "random-numbers.ps", ConversionOutcome::Written, false},
    {"ColourAfterShowpage", "colour-after-showpage.ps", ConversionOutcome::Written, false},
    {"ErrorHandlerFromPage", "error-handler-from-page.ps", ConversionOutcome::Written, false},
};

// How one conversion of a job ended.
struct SplitConversion {
    ConversionOutcome outcome;
    int workers;
    std::vector<std::string> errors;
    std::vector<std::string> notes;
};

// The split conversion must end as the whole one did, and the whole one as
// the job's table entry says.
inline void ExpectSameEnding(const SplitJob& job, const SplitConversion& whole,
                             const SplitConversion& split) {
    EXPECT_EQ(whole.outcome, job.outcome) << (whole.errors.empty() ? "" : whole.errors[0]);
    EXPECT_EQ(split.outcome, whole.outcome);
    EXPECT_EQ(split.errors, whole.errors);
    EXPECT_EQ(split.notes, whole.notes);
    EXPECT_EQ(whole.workers, 1);
    if (job.mustSplit) {
        EXPECT_GT(split.workers, 1) << "the job was not split";
    }
}
