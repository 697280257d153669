// SPDX-License-Identifier: AGPL-3.0-or-later
// Ghostscript's calls, bound the same way on every platform; only opening
// the library and looking an export up are the platform's.
#include "platform/ghostscript_binding.h"

#include <tuple>
#include <utility>
#include <vector>

// Ghostscript's calls and callbacks (GSDLLAPI, GSDLLCALL) are stdcall on
// 32-bit Windows; every other target has one convention. Declared here so that
// no Ghostscript header is needed.
#ifdef _WIN32
#define GSAPI_CALL __stdcall
#else
#define GSAPI_CALL
#endif

namespace {

using InputCallback = int(GSAPI_CALL*)(void* caller, char* buffer, int length);
using OutputCallback = int(GSAPI_CALL*)(void* caller, const char* text, int length);

// gsapi_revision_t.
struct GsapiRevision {
    const char* product;
    const char* copyright;
    long revision;
    long revisionDate;
};

struct GsapiTable {
    int(GSAPI_CALL* newInstance)(void** instance, void* caller) = nullptr;
    int(GSAPI_CALL* setStdio)(void* instance, InputCallback, OutputCallback,
                              OutputCallback) = nullptr;
    int(GSAPI_CALL* initWithArgs)(void* instance, int count, char** arguments) = nullptr;
    int(GSAPI_CALL* exit)(void* instance) = nullptr;
    void(GSAPI_CALL* deleteInstance)(void* instance) = nullptr;
    // Optional: older libraries lack them.
    int(GSAPI_CALL* revision)(GsapiRevision* revision, int size) = nullptr;
    int(GSAPI_CALL* setArgEncoding)(void* instance, int encoding) = nullptr;
};

// Ghostscript's GS_ARG_ENCODING_UTF8: the argument texts are UTF-8.
constexpr int kUtf8Arguments = 1;

template <typename Function>
struct Export {
    const char* name;
    Function GsapiTable::*slot;
};

// Every call a conversion needs; a library without one of them is not Ghostscript.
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
bool Resolve(const OpenedLibrary& library, const Export<Function>& entry, GsapiTable& table,
             std::string& missing) {
    const OpenedLibrary::Function address = library.Find(entry.name);
    if (address == nullptr) {
        missing = entry.name;
        return false;
    }
    table.*entry.slot = reinterpret_cast<Function>(address);
    return true;
}

// The callbacks receive the streams as Ghostscript's caller handle.
GhostscriptStreams& StreamsOf(void* caller) {
    return *static_cast<GhostscriptStreams*>(caller);
}

int GSAPI_CALL ReadInput(void* caller, char* buffer, int length) {
    return StreamsOf(caller).ReadInput(buffer, length);
}
int GSAPI_CALL WriteOutput(void* caller, const char* text, int length) {
    StreamsOf(caller).Output({text, static_cast<std::size_t>(length)});
    return length;
}
int GSAPI_CALL WriteErrorOutput(void* caller, const char* text, int length) {
    StreamsOf(caller).ErrorOutput({text, static_cast<std::size_t>(length)});
    return length;
}

class BoundInstance final : public GhostscriptInstance {
public:
    // The library that made `instance` stays open while it exists.
    BoundInstance(const GsapiTable& api, void* instance, GhostscriptStreams& streams)
        : m_api(api), m_instance(instance), m_streams(streams) {}
    BoundInstance(const BoundInstance&) = delete;
    BoundInstance& operator=(const BoundInstance&) = delete;
    // Run always exits what it initialised, so only the deletion is left.
    ~BoundInstance() override { m_api.deleteInstance(m_instance); }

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

class BoundLibrary final : public GhostscriptLibrary {
public:
    BoundLibrary(std::unique_ptr<OpenedLibrary> library, const GsapiTable& api)
        : m_library(std::move(library)), m_api(api) {}

    long Revision() const override {
        GsapiRevision revision{};
        if (m_api.revision == nullptr || m_api.revision(&revision, sizeof revision) != 0) return 0;
        return revision.revision;
    }

    std::unique_ptr<GhostscriptInstance> NewInstance(GhostscriptStreams& streams) override {
        void* instance = nullptr;
        if (m_api.newInstance(&instance, &streams) < 0) return nullptr;
        auto owned = std::make_unique<BoundInstance>(m_api, instance, streams);
        if (m_api.setStdio(instance, ReadInput, WriteOutput, WriteErrorOutput) < 0) return nullptr;
        if (m_api.setArgEncoding != nullptr && m_api.setArgEncoding(instance, kUtf8Arguments) < 0)
            return nullptr;
        return owned;
    }

private:
    std::unique_ptr<OpenedLibrary> m_library;
    GsapiTable m_api;
};

}  // namespace

GhostscriptLoad BindGhostscriptLibrary(std::unique_ptr<OpenedLibrary> library,
                                       const std::string& path) {
    GsapiTable api;
    std::string missing;
    const bool complete = std::apply(
        [&](const auto&... entry) { return (Resolve(*library, entry, api, missing) && ...); },
        kRequiredExports);
    if (!complete) {
        return {nullptr, "The library " + path + " is not a Ghostscript library: it lacks " +
                             missing + ", so no PDF can be created."};
    }
    std::apply([&](const auto&... entry) { (Resolve(*library, entry, api, missing), ...); },
               kOptionalExports);
    return {std::make_unique<BoundLibrary>(std::move(library), api), {}};
}
