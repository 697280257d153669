// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "convert/split/page_splitter.h"

// Proves, from what the instances of a split conversion report, that each
// took the job up in the state in which the one before it put it down:
// then every page met what it meets in one instance, and the split PDF is
// the one instance's. It makes the programs the splitter sends between the
// pages, and hears each instance's output for their reports.
class StateChain : public SplitWitness {
public:
    // `diverged` is called once, from whichever thread hears it first, when
    // the reports show the split cannot give the one instance's PDF.
    explicit StateChain(std::function<void()> diverged = {});

    std::string Origin(int worker) override;
    std::string Leaving(int worker) override;
    std::string Resuming(int worker) override;

    // What instance `worker` printed, in pieces as it came; any thread.
    void Heard(int worker, std::string_view text);

    // After every instance ended: every report came, each hand-over found
    // the state it was given, and no instance ran page procedures of the
    // job's own (they count the instance's pages, not the job's).
    bool Held() const;

private:
    struct Report {
        int worker;
        std::string state;  // empty until heard
        std::string procs;
        std::vector<int> handOvers;  // the hand-overs it is a side of
    };
    struct HandOver {
        int left;     // the report where the job was put down
        int resumed;  // the report where another instance took it up
    };
    struct Listener {
        std::string line;  // the start of the line being printed
        bool overlong = false;
    };

    int NewReport(int worker);
    std::string Tag(int report) const;
    void HeardLine(std::string_view line);
    void Diverge();
    bool Agrees(const HandOver& handOver) const;
    bool AgreesWithOrigin(const Report& report) const;

    mutable std::mutex m_mutex;
    std::function<void()> m_diverged;
    std::string m_nonce;
    std::vector<Report> m_reports;
    std::vector<int> m_origins;   // per worker
    std::vector<int> m_lastLeft;  // per worker: its last report, while nothing came after; -1
    std::vector<HandOver> m_handOvers;
    int m_leaving = -1;  // the last put-down report, to pair with the next take-up
    std::vector<Listener> m_listeners;
    bool m_divergent = false;
};
