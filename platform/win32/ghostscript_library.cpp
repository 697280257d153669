// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/ghostscript_library.h"

#include <windows.h>

#include <cstdlib>
#include <tuple>

#include "platform/wide_text.h"
#include "platform/win32/unique_handles.h"

namespace {

// The DLL of the program's own architecture, named as Ghostscript's Windows
// distribution names it.
constexpr const char* kLibraryName = sizeof(void*) == 8 ? "gsdll64.dll" : "gsdll32.dll";

// The gsapi calls and callbacks as the DLL declares them (GSDLLAPI and
// GSDLLCALL): stdcall on 32-bit Windows; 64-bit Windows has one convention and
// ignores the keyword. Written here so that no Ghostscript header is needed.
using InputCallback = int(__stdcall*)(void* caller, char* buffer, int length);
using OutputCallback = int(__stdcall*)(void* caller, const char* text, int length);

struct GsapiRevision {
    const char* product;
    const char* copyright;
    long revision;
    long revisionDate;
};

struct GsapiTable {
    int(__stdcall* newInstance)(void** instance, void* caller) = nullptr;
    int(__stdcall* setStdio)(void* instance, InputCallback, OutputCallback,
                             OutputCallback) = nullptr;
    int(__stdcall* initWithArgs)(void* instance, int count, char** arguments) = nullptr;
    int(__stdcall* exit)(void* instance) = nullptr;
    void(__stdcall* deleteInstance)(void* instance) = nullptr;
    // Optional: older DLLs lack them.
    int(__stdcall* revision)(GsapiRevision* revision, int size) = nullptr;
    int(__stdcall* setArgEncoding)(void* instance, int encoding) = nullptr;
};

// Ghostscript's GS_ARG_ENCODING_UTF8: the argument texts are UTF-8.
constexpr int kUtf8Arguments = 1;

template <typename Function>
struct Export {
    const char* name;
    Function GsapiTable::*slot;
};

// Every call a conversion needs; a DLL without one of them is not Ghostscript.
constexpr std::tuple kRequiredExports{
    Export{"gsapi_new_instance", &GsapiTable::newInstance},
    Export{"gsapi_set_stdio", &GsapiTable::setStdio},
    Export{"gsapi_init_with_args", &GsapiTable::initWithArgs},
    Export{"gsapi_exit", &GsapiTable::exit},
    Export{"gsapi_delete_instance", &GsapiTable::deleteInstance},
};
constexpr std::tuple kOptionalExports{
    Export{"gsapi_revision", &GsapiTable::revision},
    Export{"gsapi_set_arg_encoding", &GsapiTable::setArgEncoding},
};

// Looks one export up; false (and its name in `missing`) when it is absent.
template <typename Function>
bool Resolve(HMODULE module, const Export<Function>& entry, GsapiTable& table,
             std::string& missing) {
    const FARPROC address = GetProcAddress(module, entry.name);
    if (address == nullptr) {
        missing = entry.name;
        return false;
    }
    // Through the generic function pointer type, as GetProcAddress's result is
    // meant to be used.
    table.*entry.slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
    return true;
}

// The callbacks receive the streams as Ghostscript's caller handle.
GhostscriptStreams& StreamsOf(void* caller) {
    return *static_cast<GhostscriptStreams*>(caller);
}

int __stdcall ReadInput(void* caller, char* buffer, int length) {
    return StreamsOf(caller).ReadInput(buffer, length);
}
int __stdcall WriteOutput(void* caller, const char* text, int length) {
    StreamsOf(caller).Output({text, static_cast<std::size_t>(length)});
    return length;
}
int __stdcall WriteErrorOutput(void* caller, const char* text, int length) {
    StreamsOf(caller).ErrorOutput({text, static_cast<std::size_t>(length)});
    return length;
}

class DllInstance final : public GhostscriptInstance {
public:
    // The library that made `instance` stays loaded while it exists.
    DllInstance(const GsapiTable& api, void* instance, GhostscriptStreams& streams)
        : m_api(api), m_instance(instance), m_streams(streams) {}
    DllInstance(const DllInstance&) = delete;
    DllInstance& operator=(const DllInstance&) = delete;
    ~DllInstance() override { m_api.deleteInstance(m_instance); }

    GhostscriptRunCodes Run(const std::vector<std::string>& arguments,
                            const std::string& temporaryFolder) override {
        const GhostscriptTemporaryFolder folder(temporaryFolder);
        // Ghostscript takes a writable vector of C strings.
        std::vector<std::string> texts = arguments;
        std::vector<char*> vector;
        for (std::string& text : texts) vector.push_back(text.data());
        GhostscriptRunCodes codes;
        codes.init = m_api.initWithArgs(m_instance, static_cast<int>(vector.size()), vector.data());
        m_streams.Exiting();
        codes.exit = m_api.exit(m_instance);
        return codes;
    }

private:
    GsapiTable m_api;
    void* m_instance;
    GhostscriptStreams& m_streams;
};

class DllLibrary final : public GhostscriptLibrary {
public:
    DllLibrary(UniqueModule module, const GsapiTable& api)
        : m_module(std::move(module)), m_api(api) {}

    long Revision() const override {
        GsapiRevision revision{};
        if (m_api.revision == nullptr || m_api.revision(&revision, sizeof revision) != 0) return 0;
        return revision.revision;
    }

    std::unique_ptr<GhostscriptInstance> NewInstance(GhostscriptStreams& streams) override {
        void* instance = nullptr;
        if (m_api.newInstance(&instance, &streams) < 0) return nullptr;
        auto owned = std::make_unique<DllInstance>(m_api, instance, streams);
        if (m_api.setStdio(instance, ReadInput, WriteOutput, WriteErrorOutput) < 0) return nullptr;
        if (m_api.setArgEncoding != nullptr && m_api.setArgEncoding(instance, kUtf8Arguments) < 0) {
            return nullptr;
        }
        return owned;
    }

private:
    UniqueModule m_module;
    GsapiTable m_api;
};

GhostscriptLoad Failure(std::string error) {
    return {nullptr, std::move(error)};
}

std::string LibraryPath(const std::string& programFolder) {
    if (programFolder.empty()) return kLibraryName;
    const char last = programFolder.back();
    const bool separated = last == '\\' || last == '/';
    return programFolder + (separated ? "" : "\\") + kLibraryName;
}

}  // namespace

// Ghostscript takes its temporary folder from the environment, both for its
// scratch files and for what -dSAFER permits; our DLL reads it, like every
// file name, as UTF-8 through the wide calls.
GhostscriptTemporaryFolder::GhostscriptTemporaryFolder(const std::string& folder)
    : m_variables({"TEMP", "TMP"}, folder) {}

GhostscriptLoad LoadGhostscriptLibrary(const std::string& programFolder) {
    const std::string path = LibraryPath(programFolder);
    UniqueModule module(LoadLibraryW(WideFromUtf8(path).c_str()));
    if (!module) {
        const DWORD error = GetLastError();
        if (error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
            error == ERROR_PATH_NOT_FOUND) {
            return Failure(std::string("Ghostscript's library ") + kLibraryName +
                           " was not found beside the program (" + path + ").");
        }
        return Failure(std::string("Ghostscript's library ") + path +
                       " could not be loaded (Windows error " + std::to_string(error) + ").");
    }
    GsapiTable api;
    std::string missing;
    const bool complete = std::apply(
        [&](const auto&... entry) { return (Resolve(module.Get(), entry, api, missing) && ...); },
        kRequiredExports);
    if (!complete) {
        return Failure(path + " is not a Ghostscript library: it lacks " + missing + ".");
    }
    std::apply([&](const auto&... entry) { (Resolve(module.Get(), entry, api, missing), ...); },
               kOptionalExports);
    return {std::make_unique<DllLibrary>(std::move(module), api), {}};
}
