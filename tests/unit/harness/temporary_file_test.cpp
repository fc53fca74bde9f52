// The temporary file a report is written to, in-process: a name that is
// taken already, by a file or a link that an earlier run left, is passed
// over for another, and what stands there is neither touched nor written
// through.

#include "delivery/temporary_file.hpp"

#include <gtest/gtest.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scratch_dir.hpp"

namespace {

std::mutex g_draws_mutex;
std::deque<std::uint64_t> g_draws;  // what the next calls of getrandom give

}  // namespace

// The random part of a temporary file's name is drawn with getrandom. This
// definition stands in for the C library's in this program, so that a test
// can choose the names; with no draws scripted it is the system call.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
  {
    const std::lock_guard lock(g_draws_mutex);
    if (!g_draws.empty() && length == sizeof(std::uint64_t)) {
      const std::uint64_t draw = g_draws.front();
      g_draws.pop_front();
      std::memcpy(buffer, &draw, sizeof draw);
      return static_cast<ssize_t>(sizeof draw);
    }
  }
  return ::syscall(SYS_getrandom, buffer, length, flags);
}

namespace harness_test {
namespace {

namespace fs = std::filesystem;

// The names the draws 0 and 1 give: the random part is six letters of the
// draw, lowest digit first, in base 62 from "A".
constexpr const char* kFirstName = "r.xml.AAAAAA.tmp";
constexpr const char* kSecondName = "r.xml.BAAAAA.tmp";

// Scripts the next draws of getrandom for one test.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::vector<std::uint64_t> draws) {
    const std::lock_guard lock(g_draws_mutex);
    g_draws.assign(draws.begin(), draws.end());
  }
  ~ScriptedDraws() {
    const std::lock_guard lock(g_draws_mutex);
    g_draws.clear();
  }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;

  std::size_t left() const {
    const std::lock_guard lock(g_draws_mutex);
    return g_draws.size();
  }
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TakenCase {
  friend void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  bool link;  // a link to a file that does not exist yet, else a file
};

class TemporaryFileTaken : public ::testing::TestWithParam<TakenCase> {};

TEST_P(TemporaryFileTaken, NameIsPassedOverForAnother) {
  ScratchDir dir;
  const fs::path taken = dir.path() / kFirstName;
  if (GetParam().link) {
    fs::create_symlink(dir.path() / "target", taken);
  } else {
    std::ofstream(taken) << "earlier\n";
  }
  const ScriptedDraws draws({0, 1});
  int error = -1;
  std::unique_ptr<cli_parse::harness::TemporaryFile> file =
      cli_parse::harness::TemporaryFile::create(dir.path().string(), "r.xml", 0, error);
  ASSERT_NE(file, nullptr) << "errno " << error;
  EXPECT_EQ(error, 0);
  EXPECT_EQ(draws.left(), 0u);
  EXPECT_EQ(file->path(), (dir.path() / kSecondName).string());
  ASSERT_EQ(::write(file->fd(), "new\n", 4), 4);
  EXPECT_EQ(file->commit((dir.path() / "r.xml").string()), 0);

  EXPECT_EQ(read_file(dir.path() / "r.xml"), "new\n");
  EXPECT_FALSE(fs::exists(dir.path() / kSecondName));
  if (GetParam().link) {
    EXPECT_TRUE(fs::is_symlink(taken));
    EXPECT_FALSE(fs::exists(dir.path() / "target"));
  } else {
    EXPECT_EQ(read_file(taken), "earlier\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Harness, TemporaryFileTaken,
                         ::testing::Values(TakenCase{"by_a_file", false},
                                           TakenCase{"by_a_link", true}),
                         [](const auto& info) { return info.param.name; });

// A folder where every name drawn is taken gives up after a bounded number
// of tries, with EEXIST, and leaves nothing behind; the next file is made as
// usual.
TEST(TemporaryFile, GivesUpWhenEveryNameIsTaken) {
  ScratchDir dir;
  std::ofstream(dir.path() / kFirstName) << "earlier\n";
  {
    const ScriptedDraws draws(std::vector<std::uint64_t>(100, 0));
    int error = 0;
    EXPECT_EQ(cli_parse::harness::TemporaryFile::create(dir.path().string(), "r.xml", 0, error), nullptr);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(draws.left(), 0u);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(read_file(dir.path() / kFirstName), "earlier\n");

  int error = -1;
  const std::unique_ptr<cli_parse::harness::TemporaryFile> file =
      cli_parse::harness::TemporaryFile::create(dir.path().string(), "r.xml", 0, error);
  ASSERT_NE(file, nullptr) << "errno " << error;
  EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace harness_test
