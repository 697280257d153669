// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/support/test_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Gives tests a scratch folder, redirected home variables, a temporary umask and plain file
// helpers. The scoped classes make their change in the constructor and undo it in the destructor,
// so an early return from a test cleans up as well.
ScopedUmask::ScopedUmask(unsigned mask) : m_previous(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(static_cast<mode_t>(m_previous));
}

unsigned FileMode(const std::string& path) {
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

TempFolder::TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "scrivanto-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Without owner rights on the folder, remove_all could not list or delete its entries. The
    // error_code overloads keep the destructor from throwing.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

// m_root is declared first, so its path exists when the variables are set, and it is destroyed
// last.
TemporaryHome::TemporaryHome()
    : m_home("HOME", Home()),
      m_config("XDG_CONFIG_HOME", Config()),
      m_data("XDG_DATA_HOME", Data()) {
    for (const std::string& folder : {Home(), Config(), Data()}) fs::create_directory(folder);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteTextFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}
