// SPDX-License-Identifier: AGPL-3.0-or-later
#include "print_jobs.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <random>

#include "spooler_state.h"

namespace kestrum::testing {

// Sends jobs through the Windows spooler as an application would and checks what the receiving
// program got. A check fills a job with RandomBytes, prints it with PrintRaw, waits for the
// receiver's arguments file and only then compares the received bytes. The command that takes the
// jobs is registry state, so a change to it also affects later checks. The checks don't remove
// received files; the caller has to call Clear before a job whose absence or fresh arrival
// matters.
PrintResult PrintRaw(const std::vector<char>& data, const wchar_t* documentName) {
    PrintResult result;
    wchar_t printerName[] = L"Scrivanto";
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr)) {
        result.error = GetLastError();
        return result;
    }
    // DOC_INFO_1W takes non-const strings, hence the writable copy; documentName must not be null.
    std::wstring name = documentName;
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W document{name.data(), nullptr, dataType};
    result.started = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&document)) != 0;
    if (!result.started) result.error = GetLastError();
    // An unstarted job skips the loop, and an empty one counts as written without a WritePrinter
    // call.
    result.written = result.started;
    for (std::size_t offset = 0; result.written && offset < data.size();) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(data.size() - offset, 1 << 20));
        DWORD written = 0;
        // A short write counts as a failure even when the call itself succeeds.
        result.written =
            WritePrinter(printer, const_cast<char*>(data.data() + offset), chunk, &written) != 0 &&
            written == chunk;
        if (!result.written) result.error = GetLastError();
        offset += chunk;
    }
    // A started document is ended even after a failed write, and an error already recorded is
    // kept.
    if (result.started) {
        result.ended = EndDocPrinter(printer) != 0;
        if (!result.ended && result.error == 0) result.error = GetLastError();
    }
    ClosePrinter(printer);
    return result;
}

std::vector<char> RandomBytes(std::size_t size) {
    // With the fixed seed, a shorter job is a prefix of a longer one.
    std::mt19937 generator(20261216);
    std::vector<char> bytes(size);
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::optional<std::vector<char>> ReadFileBytes(const std::string& path) {
    // Every sharing mode: Wine's rename holds the renamed file open with
    // delete access for a moment after the new name appears.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<char> bytes;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    // A successful read of 0 bytes is the end of the file; a failed read discards what was
    // gathered.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0) && read != 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

void SetPortValue(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // The key must already exist. ASSERT_EQ leaves only this function, so the caller carries on.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void SetCommand(const std::string& program) {
    // The size of a REG_SZ value includes the terminating null: 8 characters give 9 bytes.
    SetPortValue("Command", REG_SZ, program.c_str(), static_cast<DWORD>(program.size() + 1));
}

std::string ProgramFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    // "C:\t\run.exe" has its last backslash at 4, so erasing from 5 leaves "C:\t\".
    folder.erase(folder.rfind('\\') + 1);
    return folder;
}

void ReceivedJob::Clear() const {
    DeleteFileA(BytesPath().c_str());
    DeleteFileA(ArgumentsPath().c_str());
}

std::optional<std::string> ReceivedJob::WaitForArguments() const {
    // 600 tries with 100 ms sleeps make the minute.
    for (int tries = 0; tries < 600; ++tries) {
        if (const auto arguments = ReadFileBytes(ArgumentsPath())) {
            return std::string(arguments->begin(), arguments->end());
        }
        Sleep(100);
    }
    return std::nullopt;
}

bool ReceivedJob::Arrived() const {
    return GetFileAttributesA(BytesPath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ExpectRawJobArrivesWhole(const ReceivedJob& received, std::size_t size, const wchar_t* name,
                              const std::string& nameUtf8) {
    const std::vector<char> job = RandomBytes(size);

    const PrintResult result = PrintRaw(job, name);

    // Stops here on failure, sparing the wait for a job that never arrives.
    ASSERT_TRUE(result.ended) << "error " << result.error;
    EXPECT_EQ(received.WaitForArguments(), "--title\n" + nameUtf8 + "\n");
    const std::vector<char> bytes = received.Bytes();
    EXPECT_EQ(bytes.size(), job.size());
    // Comparing to a bool keeps gtest from printing the bytes.
    EXPECT_TRUE(bytes == job) << "the bytes differ";
}

void ExpectMissingProgramFailsTheJobOnly(const ReceivedJob& received, const std::string& receiver) {
    SetCommand("C:\\no such folder\\Scrivanto.exe");

    const PrintResult failed = PrintRaw(RandomBytes(4096), L"lost");

    // Wine's spooler reports a failure of its own in place of the monitor's.
    EXPECT_TRUE(failed.started);
    EXPECT_FALSE(failed.ended);
    EXPECT_NE(failed.error, 0u);
    EXPECT_FALSE(received.Arrived());

    // The EXPECT checks above don't return, so the receiver is restored even when one fails.
    SetCommand(receiver);
    const std::vector<char> job = RandomBytes(100 * 1024);
    ASSERT_TRUE(PrintRaw(job, L"after").ended);
    EXPECT_EQ(received.WaitForArguments(), std::string("--title\nafter\n"));
    EXPECT_TRUE(received.Bytes() == job);
}

}  // namespace kestrum::testing
