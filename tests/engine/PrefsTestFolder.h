/*
 * Gives a test its own directory that exists as long as a PrefsTestFolder object does, with
 * helpers that write and read whole files byte for byte.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under the system temp dir, removed again when the test ends.
class PrefsTestFolder {
public:
    PrefsTestFolder() {
        // mkdtemp overwrites the six X's in place, so pattern must be writable; afterwards it
        // holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost16-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~PrefsTestFolder() {
        // Passing an error_code makes remove_all report filesystem errors instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    PrefsTestFolder(const PrefsTestFolder&) = delete;
    PrefsTestFolder& operator=(const PrefsTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
