// SPDX-License-Identifier: AGPL-3.0-or-later
// The system's libgs, opened with dlopen when a conversion starts, so that
// no program maps it (and its thirty-odd libraries) before it converts.
#include "platform/posix/ghostscript_library.h"

#include <dlfcn.h>
#include <ghostscript/iapi.h>
#include <malloc.h>

#include <utility>

namespace {

constexpr const char* kLibraryName = "libgs.so.10";

// A dlopen handle, closed once with its owner.
class SharedLibrary {
public:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() {
        if (m_handle) dlclose(m_handle);
    }
    template <typename Function>
    bool Find(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(dlsym(m_handle, name));
        return function != nullptr;
    }

private:
    void* m_handle;
};

struct Api {
    PFN_gsapi_revision revision = nullptr;
    PFN_gsapi_new_instance newInstance = nullptr;
    PFN_gsapi_delete_instance deleteInstance = nullptr;
    PFN_gsapi_set_stdio setStdio = nullptr;
    PFN_gsapi_set_arg_encoding setArgEncoding = nullptr;
    PFN_gsapi_init_with_args initWithArgs = nullptr;
    PFN_gsapi_exit exit = nullptr;

    bool Resolve(const SharedLibrary& library) {
        return library.Find("gsapi_revision", revision) &&
               library.Find("gsapi_new_instance", newInstance) &&
               library.Find("gsapi_delete_instance", deleteInstance) &&
               library.Find("gsapi_set_stdio", setStdio) &&
               library.Find("gsapi_set_arg_encoding", setArgEncoding) &&
               library.Find("gsapi_init_with_args", initWithArgs) &&
               library.Find("gsapi_exit", exit);
    }
};

int ReadInput(void* caller, char* buffer, int length) {
    return static_cast<GhostscriptStreams*>(caller)->ReadInput(buffer, length);
}

int WriteOutput(void* caller, const char* text, int length) {
    static_cast<GhostscriptStreams*>(caller)->Output({text, static_cast<std::size_t>(length)});
    return length;
}

int WriteErrorOutput(void* caller, const char* text, int length) {
    static_cast<GhostscriptStreams*>(caller)->ErrorOutput({text, static_cast<std::size_t>(length)});
    return length;
}

class PosixInstance : public GhostscriptInstance {
public:
    PosixInstance(const Api& api, void* instance, GhostscriptStreams& streams)
        : m_api(api), m_instance(instance), m_streams(streams) {}
    PosixInstance(const PosixInstance&) = delete;
    PosixInstance& operator=(const PosixInstance&) = delete;
    // Run always exits what it initialised, so only the deletion is left.
    ~PosixInstance() override { m_api.deleteInstance(m_instance); }

    GhostscriptRunCodes Run(const std::vector<std::string>& arguments,
                            const std::string& temporaryFolder) override {
        const GhostscriptTemporaryFolder folder(temporaryFolder);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        GhostscriptRunCodes codes;
        codes.init = m_api.initWithArgs(m_instance, static_cast<int>(argv.size()), argv.data());
        m_streams.Exiting();
        codes.exit = m_api.exit(m_instance);
        return codes;
    }

private:
    const Api& m_api;
    void* m_instance;
    GhostscriptStreams& m_streams;
};

class PosixLibrary : public GhostscriptLibrary {
public:
    explicit PosixLibrary(void* handle) : m_library(handle) {}

    bool Resolve() { return m_api.Resolve(m_library); }

    long Revision() const override {
        gsapi_revision_t revision;
        if (m_api.revision(&revision, sizeof revision) != 0) return 0;
        return revision.revision;
    }

    std::unique_ptr<GhostscriptInstance> NewInstance(GhostscriptStreams& streams) override {
        void* instance = nullptr;
        if (m_api.newInstance(&instance, &streams) < 0) return nullptr;
        auto owned = std::make_unique<PosixInstance>(m_api, instance, streams);
        if (m_api.setStdio(instance, ReadInput, WriteOutput, WriteErrorOutput) < 0 ||
            m_api.setArgEncoding(instance, GS_ARG_ENCODING_UTF8) < 0)
            return nullptr;
        return owned;
    }

private:
    SharedLibrary m_library;
    Api m_api;
};

}  // namespace

// Ghostscript takes its temporary folder from the environment, both for its
// scratch files and for what -dSAFER permits.
GhostscriptTemporaryFolder::GhostscriptTemporaryFolder(const std::string& folder)
    : m_variables({"TMPDIR", "TEMP"}, folder) {}

GhostscriptLoad OpenGhostscriptLibrary(const std::string& sharedObjectName) {
    void* handle = dlopen(sharedObjectName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return {nullptr, "The Ghostscript library (" + sharedObjectName +
                             ") is not installed, so no PDF can be created."};
    }
    auto library = std::make_unique<PosixLibrary>(handle);
    if (!library->Resolve()) {
        return {nullptr, "The library " + sharedObjectName +
                             " is not a Ghostscript library this program can use, so no PDF "
                             "can be created."};
    }
    return {std::move(library), {}};
}

// Ghostscript's instances allocate on threads of their own, and glibc gives
// each thread an arena that reserves 64 MB of address space and keeps what
// its instance freed for that thread alone: the join after a split, on
// another thread, could not reuse a byte of it. One arena for the process
// keeps a split within what one instance needs, under an address-space
// limit too.
GhostscriptLoad LoadGhostscriptLibrary(const std::string& /*programFolder*/) {
    mallopt(M_ARENA_MAX, 1);
    return OpenGhostscriptLibrary(kLibraryName);
}
