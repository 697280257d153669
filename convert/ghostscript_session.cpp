// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_session.h"

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

std::unique_ptr<GhostscriptSession> GhostscriptSession::Create(JobIntake& job) {
    void* instance = nullptr;
    // The session itself is the caller handle the callbacks receive, so it
    // has to exist before the instance does.
    std::unique_ptr<GhostscriptSession> session(new GhostscriptSession(nullptr, job));
    if (gsapi_new_instance(&instance, session.get()) < 0) return nullptr;
    if (gsapi_set_stdio(instance, StdinCallback, StdoutCallback, StderrCallback) < 0) {
        gsapi_delete_instance(instance);
        return nullptr;
    }
    gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
    session->m_instance = instance;
    return session;
}

GhostscriptSession::~GhostscriptSession() {
    if (!m_instance) return;
    if (!m_exited) gsapi_exit(m_instance);
    gsapi_delete_instance(m_instance);
}

long GhostscriptSession::Revision() {
    gsapi_revision_t revision;
    if (gsapi_revision(&revision, sizeof revision) != 0) return 0;
    return revision.revision;
}

bool GhostscriptSession::Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    const int initCode =
        gsapi_init_with_args(m_instance, static_cast<int>(argv.size()), argv.data());
    // pdfwrite completes the file when the device closes, inside gsapi_exit.
    const int exitCode = gsapi_exit(m_instance);
    m_exited = true;
    const bool finished = initCode == 0 || initCode == gs_error_Quit;
    return finished && exitCode == 0;
}

int GhostscriptSession::StdinCallback(void* caller, char* buffer, int length) {
    return static_cast<GhostscriptSession*>(caller)->m_job.GsStdinRead(buffer, length);
}

int GhostscriptSession::StdoutCallback(void* caller, const char* text, int length) {
    static_cast<GhostscriptSession*>(caller)->m_messages.OnStdout({text, std::size_t(length)});
    return length;
}

int GhostscriptSession::StderrCallback(void* caller, const char* text, int length) {
    static_cast<GhostscriptSession*>(caller)->m_messages.OnStderr({text, std::size_t(length)});
    return length;
}
