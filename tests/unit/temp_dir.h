#pragma once
// A folder of its own for one test, removed with everything in it when the
// test ends.

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // Writes `bytes` to the file `name` in the folder and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadBytes(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);
