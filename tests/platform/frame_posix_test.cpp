// frame_posix_test.cpp: a started engine ends on SIGTERM, also while the
// game is stuck outside the frame loop (a child process is started, then
// killed).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <handheld/platform/frame.h>

using namespace handheld;

namespace {

TEST(FramePosix, AStuckProgramEndsOnSigterm) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // headless, whoever starts the tests
        engine_start();
        // A child the signal does not end is ended by the alarm, and the test fails.
        signal(SIGALRM, SIG_DFL);
        alarm(10);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        volatile int spin = 0;
        for (;;) spin = spin + 1;  // stuck: no frame_sync will ever read a quit event
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child did not start the engine";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
