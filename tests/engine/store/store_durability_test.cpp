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

TEST(StoreDurability, EveryReturnedWriteSurvivesSigkill) {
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

} // namespace
} // namespace yb::test
