// SPDX-License-Identifier: AGPL-3.0-or-later
// Who may do what through the printer application's gate: each request as
// the gate judges it, for a local user, root, the CUPS scheduler's account
// and a client that came over the network.
#include "printer/application/request_guard.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tests/printer/cups_fixture.h"

namespace {

namespace fs = std::filesystem;
using Ipp = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// The printer's jobs: 7 is Alice's, 8 Bob's.
constexpr int kAlicesJob = 7;
constexpr int kBobsJob = 8;

// Who is at the other end of the connection, kept apart from the name the request claims; UidFor
// turns it into the uid the gate is given.
enum class Peer { Alice, Bob, Root, Scheduler, Network };

// One request and its expected verdict. Sender and claimed name are separate members so that a row
// can set them against each other, as when Bob sends a cancel in Alice's name.
struct Case {
    const char* shows;
    Peer peer;
    ipp_op_t operation;
    const char* claimed;   // requesting-user-name; "@alice"/"@bob" name the accounts
    int jobId;             // 0: the request names no job
    ipp_status_t refused;  // IPP_STATUS_OK: it goes on
    const char* goesOnAs;  // the user it goes on for; "" as it came
};

// The table is built before the fixture has made any account, so it holds the marks "@alice" and
// "@bob", which Named replaces once a test runs.
const Case kCases[] = {
    {"a user's job is the user's own whatever name it claims", Peer::Alice, IPP_OP_PRINT_JOB,
     "@bob", 0, IPP_STATUS_OK, "@alice"},
    {"a user's job without a claimed name", Peer::Alice, IPP_OP_CREATE_JOB, nullptr, 0,
     IPP_STATUS_OK, "@alice"},
    {"root is refused a job", Peer::Root, IPP_OP_PRINT_JOB, "@alice", 0, IPP_STATUS_ERROR_FORBIDDEN,
     ""},
    {"a client over the network cannot be proven", Peer::Network, IPP_OP_PRINT_JOB, "@alice", 0,
     IPP_STATUS_ERROR_NOT_AUTHENTICATED, ""},
    {"the scheduler's account names its job's user", Peer::Scheduler, IPP_OP_PRINT_JOB, "@alice", 0,
     IPP_STATUS_OK, "@alice"},
    {"the scheduler cannot hand on a job of root", Peer::Scheduler, IPP_OP_PRINT_JOB, "root", 0,
     IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"the scheduler cannot hand on a job of a system account", Peer::Scheduler, IPP_OP_PRINT_JOB,
     "daemon", 0, IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"the scheduler cannot hand on a job of nobody it names", Peer::Scheduler, IPP_OP_CREATE_JOB,
     "no-such-account", 0, IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"a user cancels their own job", Peer::Alice, IPP_OP_CANCEL_JOB, "@alice", kAlicesJob,
     IPP_STATUS_OK, "@alice"},
    {"a user cannot cancel another's job", Peer::Bob, IPP_OP_CANCEL_JOB, "@alice", kAlicesJob,
     IPP_STATUS_ERROR_NOT_AUTHORIZED, ""},
    {"a user cannot read another's job", Peer::Bob, IPP_OP_GET_JOB_ATTRIBUTES, "@bob", kAlicesJob,
     IPP_STATUS_ERROR_NOT_AUTHORIZED, ""},
    {"a user cannot add a document to another's job", Peer::Alice, IPP_OP_SEND_DOCUMENT, "@alice",
     kBobsJob, IPP_STATUS_ERROR_NOT_AUTHORIZED, ""},
    {"a job that is not there is not found", Peer::Bob, IPP_OP_CANCEL_JOB, "@bob", 99,
     IPP_STATUS_ERROR_NOT_FOUND, ""},
    {"a request that names no job is about none", Peer::Bob, IPP_OP_GET_JOB_ATTRIBUTES, "@bob", 0,
     IPP_STATUS_ERROR_NOT_FOUND, ""},
    {"root cancels anyone's job", Peer::Root, IPP_OP_CANCEL_JOB, "root", kBobsJob, IPP_STATUS_OK,
     ""},
    {"a user lists jobs as themself", Peer::Bob, IPP_OP_GET_JOBS, "@alice", 0, IPP_STATUS_OK,
     "@bob"},
    {"a user cannot pause the printer", Peer::Alice, IPP_OP_PAUSE_PRINTER, "@alice", 0,
     IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"a user cannot cancel every job", Peer::Alice, IPP_OP_CANCEL_JOBS, "@alice", 0,
     IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"a user cannot change the printer", Peer::Alice, IPP_OP_SET_PRINTER_ATTRIBUTES, "@alice", 0,
     IPP_STATUS_ERROR_FORBIDDEN, ""},
    {"nobody proven cannot list jobs", Peer::Network, IPP_OP_GET_JOBS, "@alice", 0,
     IPP_STATUS_ERROR_NOT_AUTHENTICATED, ""},
    {"root pauses the printer", Peer::Root, IPP_OP_PAUSE_PRINTER, "root", 0, IPP_STATUS_OK, ""},
    {"anyone reads the printer's description", Peer::Network, IPP_OP_GET_PRINTER_ATTRIBUTES, "@bob",
     0, IPP_STATUS_OK, ""},
};

// An unknown name gives uid_t's -1, not 0, so a failed lookup cannot pass for root.
uid_t UidOf(const std::string& name) {
    const passwd* account = ::getpwnam(name.c_str());
    return account != nullptr ? account->pw_uid : static_cast<uid_t>(-1);
}

// Builds the request as a client would send it. The operation attributes go in first and the job's
// last, because IPP wants the groups in that order and libcups keeps attributes in the order they
// are added.
Ipp Request(ipp_op_t operation, const std::string& claimed, int jobId) {
    Ipp request(ippNewRequest(operation), ippDelete);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/ipp/print");
    // Leaving the attribute out, instead of sending 0, is what makes the row about a request that
    // names no job.
    if (jobId > 0)
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    // A null claimed name comes out of Named as an empty string and so ends here as a request
    // without the attribute.
    if (!claimed.empty())
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                     nullptr, claimed.c_str());
    ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, "Отчёты 2026");
    return request;
}

// Makes two real accounts and a guard that knows who owns jobs 7 and 8, anew for each test.
// CheckRequest is called directly with a uid, so no printer application or connection is needed.
class RequestGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns before anything is made, but TearDown still runs, so it has to cope
        // with null accounts and an empty root.
        if (::geteuid() != 0) GTEST_SKIP() << "throwaway accounts need root";
        std::string pattern = "/tmp/scrivanto-guard-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only after mkdtemp has succeeded, so TearDown never tries to remove the unfilled
        // pattern.
        root = pattern;
        alice = std::make_unique<ThrowawayUser>(root, "alice");
        bob = std::make_unique<ThrowawayUser>(root, "bob");
        // The lookup reads the accounts through this at the time of the call, so the guard may be
        // used only between SetUp and TearDown. Any other id, such as 99, has no owner, which the
        // table expects to be answered as not found.
        guard = {UidOf("lp"), [this](int jobId) -> std::optional<std::string> {
                     if (jobId == kAlicesJob) return alice->Name();
                     if (jobId == kBobsJob) return bob->Name();
                     return std::nullopt;
                 }};
    }
    void TearDown() override {
        // The accounts end before the folder they were created with is removed.
        alice.reset();
        bob.reset();
        if (!root.empty()) fs::remove_all(root);
    }

    // Names without a mark, such as "root" or "no-such-account", pass through as they are; null
    // becomes empty.
    std::string Named(const char* name) const {
        if (name == nullptr) return {};
        const std::string text = name;
        return text == "@alice" ? alice->Name() : text == "@bob" ? bob->Name() : text;
    }
    std::optional<uid_t> UidFor(Peer peer) const {
        switch (peer) {
            case Peer::Alice:
                return UidOf(alice->Name());
            case Peer::Bob:
                return UidOf(bob->Name());
            case Peer::Root:
                return 0;
            case Peer::Scheduler:
                // The same lookup that filled the guard in SetUp, so both sides agree on which
                // account is the scheduler's.
                return UidOf("lp");
            case Peer::Network:
                // No uid at all, as nothing about a network client's account is proven.
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::string root;
    std::unique_ptr<ThrowawayUser> alice;
    std::unique_ptr<ThrowawayUser> bob;
    RequestGuard guard;
};

TEST_F(RequestGuardTest, EachRequestIsJudgedByWhoSendsIt) {
    for (const Case& c : kCases) {
        // Puts the row's sentence into the message of whichever check below fails.
        SCOPED_TRACE(c.shows);
        Ipp request = Request(c.operation, Named(c.claimed), c.jobId);
        const Verdict verdict = CheckRequest(guard, request.get(), UidFor(c.peer));
        // IPP_STATUS_OK stands for no refusal, so one comparison catches both a request wrongly
        // let through and one refused with the wrong status.
        EXPECT_EQ(verdict.refusal ? verdict.refusal->status : IPP_STATUS_OK, c.refused)
            << (verdict.refusal ? verdict.refusal->message : "");
        if (verdict.refusal) {
            EXPECT_FALSE(verdict.refusal->message.empty());
        }
        // Checked for refused requests too: their rows hold "", so a refusal must not carry a
        // user. Bob listing jobs as "@alice" must come out as Bob.
        EXPECT_EQ(verdict.user, Named(c.goesOnAs));
    }
}

// What PAPPL gets: the proven name once, among the operation attributes,
// which a reader of IPP requires to come before the job's.
TEST_F(RequestGuardTest, TheRequestGoesOnUnderTheProvenNameAlone) {
    // The claimed name is Bob's while the uid given to the gate below is Alice's, so the two can
    // be told apart in what goes on.
    Ipp request = Request(IPP_OP_GET_JOBS, bob->Name(), 0);
    ippSetVersion(request.get(), 2, 1);
    ippSetRequestId(request.get(), 42);
    // Request has already added job-name, so this operation attribute sits behind a job attribute,
    // and its value is false. RequestFor has to put right both the order and the value.
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "my-jobs", 0);
    const Verdict verdict = CheckRequest(guard, request.get(), UidFor(Peer::Alice));
    ASSERT_FALSE(verdict.refusal);
    EXPECT_TRUE(verdict.ownJobsOnly);
    // Bob's jobs, asked for by Alice: none she may see.
    EXPECT_TRUE(verdict.nothingToDo);
    // Both messages are owned by an Ipp and freed separately, so RequestFor must return a new
    // message and not the one it was given.
    Ipp passed(RequestFor(request.get(), verdict), ippDelete);
    int minor = 0;
    EXPECT_EQ(ippGetVersion(passed.get(), &minor), 2);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(ippGetRequestId(passed.get()), 42);
    EXPECT_EQ(ippGetOperation(passed.get()), IPP_OP_GET_JOBS);
    // Counts each name, since a lookup would find the first of two and hide a duplicate. An
    // attribute that is missing reads as 0 and fails as well.
    std::map<std::string, int> seen;
    ipp_tag_t lastGroup = IPP_TAG_ZERO;
    for (ipp_attribute_t* attribute = ippFirstAttribute(passed.get()); attribute != nullptr;
         attribute = ippNextAttribute(passed.get())) {
        const ipp_tag_t group = ippGetGroupTag(attribute);
        // Group tags rise in value from operation to job, so a tag lower than the one before means
        // an attribute in the wrong place.
        EXPECT_GE(group, lastGroup) << ippGetName(attribute) << " comes after a later group";
        lastGroup = group;
        if (ippGetName(attribute) != nullptr) ++seen[ippGetName(attribute)];
    }
    EXPECT_EQ(seen["requesting-user-name"], 1);
    EXPECT_EQ(seen["my-jobs"], 1);
    EXPECT_EQ(seen["job-name"], 1);
    ipp_attribute_t* user = ippFindAttribute(passed.get(), "requesting-user-name", IPP_TAG_NAME);
    EXPECT_EQ(std::string(ippGetString(user, 0, nullptr)), alice->Name());
    // The request asked with my-jobs false; true here shows that ownJobsOnly was carried into the
    // message.
    EXPECT_TRUE(ippGetBoolean(ippFindAttribute(passed.get(), "my-jobs", IPP_TAG_BOOLEAN), 0));
}

}  // namespace
