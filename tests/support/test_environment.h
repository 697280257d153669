// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "platform/process_environment.h"

// A fresh folder for one test, removed with everything in it afterwards
// (even when a test took away its permissions).
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A fresh folder tree for one test, removed afterwards, with HOME,
// XDG_CONFIG_HOME and XDG_DATA_HOME pointing into it.
class TemporaryHome {
public:
    TemporaryHome();

    const std::string& Root() const { return m_root.path(); }
    std::string Home() const { return m_root.file("home"); }
    std::string Config() const { return m_root.file("config"); }
    std::string Data() const { return m_root.file("data"); }

private:
    TempFolder m_root;
    ScopedProcessVariable m_home;
    ScopedProcessVariable m_config;
    ScopedProcessVariable m_data;
};

// Sets the process's umask and restores the earlier one on destruction.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ~ScopedUmask();

private:
    unsigned m_previous;
};

// The permission bits of the file at `path` (a link is followed).
unsigned FileMode(const std::string& path);

std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& content);
