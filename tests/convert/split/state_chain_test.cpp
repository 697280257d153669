// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/state_chain.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The tag a program of the chain prints its lines under.
std::string TagOf(const std::string& program) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(program, match, std::regex(R"(\((%[0-9a-f]{32}-[0-9]+) )")));
    return match.size() > 1 ? match[1].str() : std::string();
}

struct Line {
    int worker;
    std::string text;
};

// Two instances: 0 converts the first chunk, 1 takes the job up after it.
class HandOverTest : public ::testing::Test {
protected:
    HandOverTest()
        : chain([this] { ++divergences; }),
          origin0(TagOf(chain.Origin(0))),
          origin1(TagOf(chain.Origin(1))),
          left0(TagOf(chain.Leaving(0))),
          resumed1(TagOf(chain.Resuming(1))) {}

    void Hear(int worker, const std::string& text) { chain.Heard(worker, text); }
    void HearAll(const std::string& state1, const std::string& procs1 = "P") {
        Hear(0, origin0 + " X P\n");
        Hear(1, origin1 + " Y P\n");
        Hear(0, left0 + " S P\n");
        Hear(1, resumed1 + " " + state1 + " " + procs1 + "\n");
    }

    int divergences = 0;
    StateChain chain;
    std::string origin0, origin1, left0, resumed1;
};

TEST_F(HandOverTest, HoldsWhenTheStateTakenUpIsTheStatePutDown) {
    HearAll("S");
    EXPECT_TRUE(chain.Held());
    EXPECT_EQ(divergences, 0);
}

TEST_F(HandOverTest, ReportsThatCameInPiecesCount) {
    Hear(0, origin0 + " X P\nGPL Ghostscript says something\n" + left0.substr(0, 5));
    Hear(0, left0.substr(5) + " S");
    Hear(0, " P\n");
    Hear(1, origin1 + " Y P\n" + resumed1 + " S P\n");
    EXPECT_TRUE(chain.Held());
}

struct Diverging {
    const char* name;
    std::vector<Line> extra;  // heard after every report agreed
    std::string resumedState;
    std::string resumedProcs;
};

class DivergingTest : public HandOverTest, public ::testing::WithParamInterface<Diverging> {};

// Each of these means the split cannot give the one instance's PDF, and is
// said at once, so the instances can stop.
TEST_P(DivergingTest, GivesUpAtOnce) {
    const Diverging& c = GetParam();
    HearAll(c.resumedState, c.resumedProcs);
    for (const Line& line : c.extra) {
        const std::string tag = line.worker == 0 ? left0 : resumed1;
        Hear(line.worker, tag + line.text);
    }
    EXPECT_FALSE(chain.Held());
    EXPECT_EQ(divergences, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivergingTest,
    ::testing::Values(Diverging{"AnotherState", {}, "T", "P"},
                      Diverging{"PageProceduresOfTheJob", {}, "S", "Q"},
                      Diverging{"InheritedFontUsed", {{1, " inherited\n"}}, "S", "P"},
                      Diverging{"StateUnreadable", {{0, " failed\n"}, {1, " failed\n"}}, "S", "P"}),
    [](const auto& info) { return info.param.name; });

TEST_F(HandOverTest, AMissingReportDoesNotHold) {
    Hear(0, origin0 + " X P\n" + left0 + " S P\n");
    Hear(1, origin1 + " Y P\n");
    EXPECT_FALSE(chain.Held());
    EXPECT_EQ(divergences, 0);
}

// Only the chain's own tags count: what the job prints, however it looks,
// is not a report, and a report of another tag is not this one's.
TEST_F(HandOverTest, LinesWithoutTheTagAreNotReports) {
    const std::string forged = "%0123456789abcdef0123456789abcdef-3 S P\n";
    Hear(1, forged + "Error: /undefined in foo\n" + origin1 + "x S P\n");
    EXPECT_FALSE(chain.Held());
    EXPECT_EQ(divergences, 0);
    HearAll("S");
    EXPECT_TRUE(chain.Held());
}

// An instance that converted nothing since it reported where it left the
// job is not asked again when it takes the job up: its report stands.
TEST(StateChain, AnInstanceTakingTheJobUpAgainReusesItsLastReport) {
    StateChain chain;
    chain.Origin(0);
    chain.Origin(1);
    chain.Leaving(0);
    chain.Resuming(1);
    chain.Leaving(1);
    const std::string again = chain.Resuming(0);
    EXPECT_EQ(again.find("MD5Encode"), std::string::npos);
    EXPECT_NE(again.find("inherited"), std::string::npos);
    const std::string fresh = StateChain().Resuming(2);
    EXPECT_NE(fresh.find("MD5Encode"), std::string::npos);
}

}  // namespace
