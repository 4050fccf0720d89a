// Runs each test, and each repetition of it, in a process of its own. The driver keeps its state in globals and is
// started once per boot, so every run gets a fresh boot; and a crash, a leak or a hang is laid at the right door.
//
//   unit_x ['Suite.*'] [--gtest_filter=...] [--gtest_repeat=N] runs the matching tests, N times each;
//   a single run of a single test stays in this process, for a debugger.
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace {

constexpr rlim_t kProcessorSeconds = 180;

bool MatchesAny(const std::string& patterns, const std::string& name) {
  std::istringstream list(patterns);
  for (std::string pattern; std::getline(list, pattern, ':');) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

// As gtest reads its filter: patterns to run, then after a '-' patterns to leave out.
bool Selected(const std::string& filter, const std::string& name) {
  const size_t dash = filter.find('-');
  const std::string wanted = filter.substr(0, dash);
  return MatchesAny(wanted.empty() ? "*" : wanted, name) &&
         (dash == std::string::npos || !MatchesAny(filter.substr(dash + 1), name));
}

struct RunningTest {
  std::string name;
  FILE* output;
};

class Runner {
 public:
  void Start(const std::string& name) {
    if (running_.size() >= jobs_) FinishOne();
    FILE* output = std::tmpfile();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) RunInChild(name, output);
    running_[child] = {name, output};
  }

  int Finish() {
    while (!running_.empty()) FinishOne();
    std::printf("%d passed, %d failed\n", passed_, failed_);
    return failed_ == 0 && passed_ > 0 ? 0 : 1;
  }

 private:
  [[noreturn]] static void RunInChild(const std::string& name, FILE* output) {
    dup2(fileno(output), STDOUT_FILENO);
    dup2(fileno(output), STDERR_FILENO);
    const rlimit limit{kProcessorSeconds, kProcessorSeconds};
    setrlimit(RLIMIT_CPU, &limit);
    GTEST_FLAG_SET(filter, name);
    GTEST_FLAG_SET(repeat, 1);
    GTEST_FLAG_SET(brief, true);
    std::exit(RUN_ALL_TESTS());
  }

  void FinishOne() {
    int status = 0;
    const RunningTest test = running_.extract(wait(&status)).mapped();
    ++(status == 0 ? passed_ : failed_);
    if (status != 0 || std::getenv("KORU_TEST_VERBOSE")) {
      std::rewind(test.output);
      for (int c; (c = std::fgetc(test.output)) != EOF;) std::putchar(c);
    }
    if (status != 0) std::printf("FAILED %s%s\n", test.name.c_str(), WIFSIGNALED(status) ? " (killed)" : "");
    std::fclose(test.output);
  }

  const size_t jobs_ =
      std::getenv("KORU_TEST_JOBS") ? std::atoi(std::getenv("KORU_TEST_JOBS")) : sysconf(_SC_NPROCESSORS_ONLN);
  std::map<pid_t, RunningTest> running_;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace

extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:handle_abort=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int count, char** arguments) {
  std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
  testing::InitGoogleMock(&count, arguments);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  std::vector<std::string> names;
  const auto& tests = *testing::UnitTest::GetInstance();
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const auto& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
      if (Selected(GTEST_FLAG_GET(filter), name) && (count < 2 || fnmatch(arguments[1], name.c_str(), 0) == 0)) {
        names.push_back(name);
      }
    }
  }
  const int repeat = GTEST_FLAG_GET(repeat);
  if (names.size() == 1 && repeat == 1) {
    GTEST_FLAG_SET(filter, names.front());
    return RUN_ALL_TESTS();
  }

  Runner runner;
  for (int run = 0; repeat < 0 || run < repeat; ++run) {
    for (const std::string& name : names) runner.Start(name);
  }
  return runner.Finish();
}
