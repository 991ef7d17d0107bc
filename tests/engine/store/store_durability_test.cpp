#include "engine/store/store.h"
#include "store_test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace yb::test {
namespace {

constexpr int kReportsBeforeKill = 1000;

[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd) {
    auto store = Store::open(file);
    for (int i = 0;; ++i) {
        if (!store->setInt("COUNTER", i) || !store->setString(numbered("KEY_", i), std::to_string(i)))
            _exit(1);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
    }
}

// Reads reports until `enough` arrived or the writer is gone; returns the last one, -1 for none.
int readReports(int fd, int last, int enough) {
    int report = 0;
    while (last < enough && read(fd, &report, sizeof report) == sizeof report)
        last = report;
    return last;
}

// Both tests start other processes of the game, which a WebAssembly program cannot.
#ifdef __EMSCRIPTEN__
#define YB_SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "no fork() in WebAssembly"
#else
#define YB_SKIP_WITHOUT_PROCESSES() (void)0
#endif

TEST(StoreDurability, EveryReturnedWriteSurvivesSigkill) {
    YB_SKIP_WITHOUT_PROCESSES();
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        writeUntilKilled(file, pipeFds[1]);
    }
    close(pipeFds[1]);

    int last = readReports(pipeFds[0], -1, kReportsBeforeKill);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    last = readReports(pipeFds[0], last, std::numeric_limits<int>::max());
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer stopped on its own: " << status;
    ASSERT_GE(last, kReportsBeforeKill);

    LogCapture log;
    auto store = Store::open(file);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_GE(store->getInt("COUNTER", -1), last);
    std::vector<int> missing;
    for (int i = 0; i <= last; ++i)
        if (store->getString(numbered("KEY_", i)) != std::to_string(i)) missing.push_back(i);
    EXPECT_TRUE(missing.empty()) << missing.size() << " returned writes lost, first " << missing.front();
}

// Exit status 0 when this copy got a working store on the file without an error line.
[[noreturn]] void startWhenReleased(const fs::path& file, int releaseFd) {
    char go = 0;
    if (read(releaseFd, &go, 1) != 0) _exit(3);
    LogCapture log;
    auto store = Store::open(file);
    const bool ok = store->isPersistent() && log.errors.empty() && store->setInt("GAME_TETRIS", 1);
    _exit(ok ? 0 : 1);
}

// Several copies of the game started at the same moment on a new save folder all get the file.
TEST(StoreDurability, CopiesStartedTogetherOnANewFolderAllUseTheFile) {
    YB_SKIP_WITHOUT_PROCESSES();
    constexpr int kCopies = 4;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        const fs::path file = dir / "saves" / "prefs.db";
        int release[2];
        ASSERT_EQ(pipe(release), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(release[1]);
                startWhenReleased(file, release[0]);
            }
            copies.push_back(child);
        }
        close(release[0]);
        close(release[1]); // every copy's read returns at once
        int failed = 0;
        for (pid_t child : copies) {
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        EXPECT_EQ(failed, 0) << "round " << round;
        LogCapture log;
        EXPECT_EQ(Store::open(file)->getInt("GAME_TETRIS"), 1);
        EXPECT_TRUE(log.errors.empty());
    }
}

} // namespace
} // namespace yb::test
