// A process whose Qt application the engine made (a host without one) keeps the toolkit's worker threads
// until it ends: an idle one that ended of itself while the process ends would run its thread's exit against
// a process half torn down (under the leak checker, whose stop of every thread at exit then crashed now and
// then).

#include "platform/gui_app.h"
#include "support/test_child_process.h"

#include <QImage>
#include <QThreadPool>

#include <dirent.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr const char* kExitChildVariable = "VZ_TEST_POOLED_THREADS_AT_EXIT";
constexpr int kPoolNotUsed = 3;
constexpr int kWorkersExpire = 4;

int PooledThreadCount() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name == "Thread (pooled)")
            ++count;
    }
    closedir(tasks);
    return count;
}

}  // namespace

TEST(GuiAppExit, TheToolkitsWorkerThreadsStayUntilTheProcessEnds) {
    if (std::getenv(kExitChildVariable)) {
        ASSERT_TRUE(EnsureGuiApplication());
        ASSERT_TRUE(EngineMadeGuiApplication());
        // Large conversions and smooth scaling are cut into bands on the toolkit's pool.
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(0xff336699u);
        const QImage converted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage scaled = converted.scaled(1700, 1100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull() || PooledThreadCount() <= 0)
            std::_Exit(kPoolNotUsed);
        std::_Exit(QThreadPool::globalInstance()->expiryTimeout() < 0 ? 0 : kWorkersExpire);
    }
    const pid_t child =
        SpawnTestChild("GuiAppExit.TheToolkitsWorkerThreadsStayUntilTheProcessEnds", kExitChildVariable, "1");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended on signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), kPoolNotUsed) << "the pictures' work started no pooled thread: nothing tested";
    EXPECT_NE(WEXITSTATUS(status), kWorkersExpire) << "idle workers would end of themselves, at exit too";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
