// Runs each test in a process of its own. The driver keeps its state in globals and is started once per boot, so
// every test gets a fresh boot; and a crash, a leak or a hang is laid at the right door.
//
//   unit_x ['Filter.*'] runs the matching tests; unit_x --gtest_filter=... runs them in this process, for a debugger.
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

constexpr rlim_t kProcessorSeconds = 180;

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
  if (GTEST_FLAG_GET(filter) != "*" || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  Runner runner;
  const auto& tests = *testing::UnitTest::GetInstance();
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const auto& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
      if (count < 2 || fnmatch(arguments[1], name.c_str(), 0) == 0) runner.Start(name);
    }
  }
  return runner.Finish();
}
