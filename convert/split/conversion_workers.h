// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "convert/conversion_progress.h"
#include "convert/ghostscript/ghostscript_session.h"
#include "convert/job/worker_input.h"
#include "convert/split/page_splitter.h"
#include "platform/cancel_cleanup.h"
#include "platform/ghostscript_library.h"

// The most pages an instance beside the first is dealt (as it reads them,
// give or take what its input holds). Each page an instance converts stays
// with it until it ends, half a kilobyte and more in pdfwrite, while the
// first instance holds a page for every page of the job (its own or a
// stand-in), as one instance alone would; beyond this the first takes the
// rest, so however long the job, a split needs at most a fixed amount of
// memory more than one instance. The benchmark documents stay below it.
inline constexpr int kMostPagesBesideTheFirst = 20'000;

// The Ghostscript instances of one conversion, each on a thread of its
// own, fed by the splitter through bounded inputs. The progress observer is
// asked on the dealing thread only, with the pages all instances have read.
class ConversionWorkers : public SplitSink {
public:
    struct Setup {
        GhostscriptLibrary& library;
        // The arguments of an instance that writes `output`.
        std::function<std::vector<std::string>(const std::string& output)> arguments;
        // What one instance alone writes.
        std::string wholeOutput;
        // A fresh file for one instance's part of a split job; nothing
        // when none can be made (the job then converts in one instance).
        std::function<std::optional<std::string>()> newPart;
        std::string temporaryFolder;
        ConversionProgress* progress = nullptr;
        // Hears what each instance prints, by its index; any thread.
        std::function<void(int worker, std::string_view text)> heard = nullptr;
        std::size_t inputCapacity = 512 * 1024;
        int mostPagesBesideTheFirst = kMostPagesBesideTheFirst;
    };

    explicit ConversionWorkers(Setup setup);
    ConversionWorkers(const ConversionWorkers&) = delete;
    ConversionWorkers& operator=(const ConversionWorkers&) = delete;
    // Stops and waits for whatever still runs.
    ~ConversionWorkers();

    // Starts as many instances as the library gives, at most `workers`;
    // none when it gives none.
    int Start(int workers) override;
    bool Send(int worker, std::string_view bytes) override;
    // Of the instances still dealt pages (the first always is), the one
    // with the least to read, once it runs low.
    int NextWorker() override;

    // Ends every input and waits for every instance. True when each one
    // finished without an error and nobody cancelled.
    bool Finish();
    bool Cancelled() const { return m_cancelled; }
    // Stops every instance; none counts as failed. Any thread.
    void StopAll();
    // The instance whose error stopped the others; null when none failed.
    const GhostscriptSession* Failed() const;
    // What each instance wrote, in instance order.
    const std::vector<std::string>& Outputs() const { return m_outputs; }

private:
    struct Worker;

    std::vector<std::string> ChooseOutputs(int workers);
    void RunWorker(Worker& worker);
    // Waits for a change; asks the observer between changes. False once
    // everyone is stopping.
    bool WaitForChange(std::unique_lock<std::mutex>& lock);
    void AskObserver();
    // With the lock held: the dealer and every reader look again.
    void WakeEveryone();

    Setup m_setup;
    mutable WorkerSignals m_signals;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::vector<std::string> m_outputs;
    std::optional<CrashCulprit> m_culprit;
    std::optional<GhostscriptTemporaryFolder> m_temporaryFolder;
    int m_failed = -1;
    int m_running = 0;
    bool m_cancelled = false;
    ProgressPace m_pace;
};
