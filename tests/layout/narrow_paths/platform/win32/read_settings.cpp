// SPDX-License-Identifier: AGPL-3.0-or-later
// Known bad: the C and C++ library's narrow ways to open a path.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool Touch(const char* path) {
    FILE* file = fopen(path, "ab");
    return file != nullptr && fclose(file) == 0;
}

void Forget(const std::string& path) {
    const std::filesystem::path target = path;
    std::error_code error;
    std::filesystem::remove(target, error);
    std::filesystem::remove_all(std::filesystem::path(path.c_str()), error);
}
