// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Jobs printed to "Scrivanto" the way applications print them, the port
// values that send them to a program, and what the job receiver
// (job_receiver.cpp) made of them, for the Wine tests that print through the
// spooler.
namespace kestrum::testing {

struct PrintResult {
    bool started = false;
    bool written = false;
    bool ended = false;
    DWORD error = 0;  // of the first call that failed
};

// One RAW job through the spooler, in chunks of 1 MiB.
PrintResult PrintRaw(const std::vector<char>& data, const wchar_t* documentName);

// The same bytes for the same size in every run.
std::vector<char> RandomBytes(std::size_t size);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<char>> ReadFileBytes(const std::string& path);

void SetPortValue(const char* name, DWORD type, const void* data, DWORD size);
void SetCommand(const std::string& program);

// The running program's folder, ending in a backslash.
std::string ProgramFolder();

// The files the job receiver writes beside itself.
class ReceivedJob {
public:
    explicit ReceivedJob(std::string receiverFolder) : m_folder(std::move(receiverFolder)) {}

    void Clear() const;
    // Its arguments, one a line, once it has taken the whole job; it runs on
    // after the job ends, so this waits for it, a minute at most.
    std::optional<std::string> WaitForArguments() const;
    std::vector<char> Bytes() const {
        return ReadFileBytes(BytesPath()).value_or(std::vector<char>{});
    }
    bool Arrived() const;

private:
    std::string BytesPath() const { return m_folder + "received.bin"; }
    std::string ArgumentsPath() const { return m_folder + "received-args.txt"; }

    std::string m_folder;
};

// The checks of every installation that prints to the receiver, as gtest
// failures of the calling test.

// A RAW job of `size` bytes reaches the receiver whole, with the document
// name (`nameUtf8` in UTF-8) as its title.
void ExpectRawJobArrivesWhole(const ReceivedJob& received, std::size_t size, const wchar_t* name,
                              const std::string& nameUtf8);
// A "Command" that names no program fails the job; once it names `receiver`
// again the next job arrives.
void ExpectMissingProgramFailsTheJobOnly(const ReceivedJob& received, const std::string& receiver);

}  // namespace kestrum::testing
