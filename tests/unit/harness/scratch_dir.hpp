#pragma once
// A fresh folder for one test's files, removed with everything in it when the
// test ends. "{dir}" in a text stands for it.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness_test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harness_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // `text` with every "{dir}" replaced by the folder's path.
  std::string expand(std::string text) const {
    const std::string dir = path_.string();
    for (std::size_t at = text.find("{dir}"); at != std::string::npos;
         at = text.find("{dir}", at + dir.size())) {
      text.replace(at, 5, dir);
    }
    return text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace harness_test
