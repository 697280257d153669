// SPDX-License-Identifier: AGPL-3.0-or-later
// A stand-in for Ghostscript's DLL, for tests only: it records the argument
// vector it is given, reads the whole job through the standard-input
// callback and notes whether the file arguments exist while it runs. It
// writes both records beside itself and a small complete PDF as the output.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using InputCallback = int(__stdcall*)(void* caller, char* buffer, int length);
using OutputCallback = int(__stdcall*)(void* caller, const char* text, int length);

struct Instance {
    void* caller = nullptr;
    InputCallback input = nullptr;
} g_instance;

struct Revision {
    const char* product;
    const char* copyright;
    long revision;
    long revisionDate;
};

HMODULE g_module = nullptr;

std::wstring BesideThisDll(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

std::wstring Wide(std::string_view utf8) {
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

constexpr std::string_view kOutputSwitch = "-sOutputFile=";
constexpr std::string_view kTinyPdf =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    return TRUE;
}

__declspec(dllexport) int __stdcall gsapi_revision(Revision* revision, int size) {
    if (size < static_cast<int>(sizeof(Revision))) return static_cast<int>(sizeof(Revision));
    *revision = {"recording stand-in", "", 10000, 20220921};
    return 0;
}

__declspec(dllexport) int __stdcall gsapi_new_instance(void** instance, void* caller) {
    g_instance.caller = caller;
    *instance = &g_instance;
    return 0;
}

__declspec(dllexport) int __stdcall gsapi_set_stdio(void*, InputCallback input, OutputCallback,
                                                    OutputCallback) {
    g_instance.input = input;
    return 0;
}

__declspec(dllexport) int __stdcall gsapi_set_arg_encoding(void*, int) {
    return 0;
}

// One argument a line, then "exists" or "absent" for each argument taken as
// a path, so the test sees the pdfmark file there during the run.
__declspec(dllexport) int __stdcall gsapi_init_with_args(void*, int count, char** arguments) {
    std::string record;
    std::string existence;
    std::string output;
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        record.append(argument).append("\n");
        const bool exists = GetFileAttributesW(Wide(argument).c_str()) != INVALID_FILE_ATTRIBUTES;
        existence.append(exists ? "exists\n" : "absent\n");
        if (argument.starts_with(kOutputSwitch)) output = argument.substr(kOutputSwitch.size());
    }
    WriteBytes(BesideThisDll(L"recorded-arguments.txt"), record);
    WriteBytes(BesideThisDll(L"recorded-existence.txt"), existence);
    std::string job;
    char block[1000];
    for (int got; (got = g_instance.input(g_instance.caller, block, sizeof block)) > 0;)
        job.append(block, static_cast<std::size_t>(got));
    WriteBytes(BesideThisDll(L"recorded-job.bin"), job);
    if (!output.empty()) WriteBytes(Wide(output), kTinyPdf);
    return 0;
}

__declspec(dllexport) int __stdcall gsapi_exit(void*) {
    return 0;
}

__declspec(dllexport) void __stdcall gsapi_delete_instance(void*) {}

}  // extern "C"
