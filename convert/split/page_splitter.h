// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/job/job_reader.h"
#include "convert/pdf/part_page.h"

// Where the splitter puts the job: the inputs of the Ghostscript instances
// that convert it.
class SplitSink {
public:
    // Called once, before anything is sent, with how many instances the job
    // is dealt to (1: one instance converts the whole job). Returns how many
    // were started, which may be fewer; with none the job goes nowhere.
    virtual int Start(int workers) = 0;
    // Hands `bytes` to `worker`, waiting while its input is full. False
    // when the run stops (cancelled, or an instance failed).
    virtual bool Send(int worker, std::string_view bytes) = 0;
    // The instance the next chunk of pages goes to: once one has run low,
    // the one with the least still to read. Negative when the run stops.
    virtual int NextWorker() = 0;

protected:
    ~SplitSink() = default;
};

// What the splitter sends where the job passes from one instance to
// another, so that each can show it took the job up in the state in which
// the other put it down. Each returns PostScript for that instance to run.
class SplitWitness {
public:
    // To every instance, before anything of the job.
    virtual std::string Origin(int worker) = 0;
    // To `worker` after its last page, when the next page goes to another.
    virtual std::string Leaving(int worker) = 0;
    // To `worker` before it takes the job up after pages converted elsewhere.
    virtual std::string Resuming(int worker) = 0;

protected:
    ~SplitWitness() = default;
};

struct SplitPlan {
    int workers = 1;  // the most instances; 1 never splits
    // A job announcing fewer pages ("%%Pages: n") converts in one instance;
    // "(atend)" counts as enough.
    int minimumPages = 1;
    int chunkPages = 4;  // pages dealt to one instance at a time, at the least
    // At the most: where the job announced its pages, chunks are as long as
    // this while every instance still has two of them ahead, and shrink
    // towards the end, so that the instances end together. Each chunk that
    // goes to another instance costs a report of the state on both sides.
    int longestChunkPages = 0;  // 0: as chunkPages
    // The most bytes of the preamble, or of one page, held while the
    // splitter decides where they go.
    std::size_t holdLimit = 4 * 1024 * 1024;
};

struct SplitResult {
    int workers = 1;
    // The pages dealt, in job order: which instance got each, and where it
    // stands in that instance's output and, for another than instance 0, in
    // instance 0's, which draws an empty page in its place.
    std::vector<PartPage> dealt;
    // Per instance: the pages it converted ahead of its first dealt page to
    // take the job up where another left it; their pages are not the job's.
    std::vector<int> leadIns;
    // After the dealt pages, instance 0 converted the rest of the job.
    bool serialTail = false;
    bool stopped = false;  // the sink refused the job before its end
};

// Reads the whole job and deals it to the sink. A job that follows the
// document-structuring conventions, announces enough pages and holds
// everything it sets up before its first page is dealt to several
// instances: the preamble (all before the first "%%Page:") goes to every
// instance, the pages in chunks to the instance the sink names for each,
// and the trailer to instance 0, which draws an empty page for each page
// dealt elsewhere, so that its page numbers are the job's. From the first
// page that plainly leaves state behind for the pages after it (a
// resource, a feature, an embedded document, data, setpagedevice or
// pdfmark), instance 0 takes every remaining page in order. Wherever the
// job passes from one instance to another, the witness's programs go to
// both; an instance that takes the job up for the first time first
// converts the page before, as a lead-in. Any other job goes whole to one
// instance as soon as its header shows it: it is never held to be refused.
SplitResult SplitJob(JobReader& job, const SplitPlan& plan, SplitSink& sink, SplitWitness& witness);

// What instance 0 is sent to draw `count` empty pages in place of pages
// dealt to the others; they leave its graphics state as they found it.
std::string StandInPages(int count);
