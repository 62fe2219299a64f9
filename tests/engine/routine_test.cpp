/*
 * Checks when coroutine routines start, resume and end. Each test starts routines on a component,
 * steps the world by fixed time slices and compares the lines the routines logged, so the order of
 * the log is the order of execution. Starting runs a routine at once up to its first unfinished
 * wait, and each step then resumes those whose wait is over. The later tests cover the ways to end
 * one early: deactivation, stopping, destroying the owner and an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace Engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;

    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame " + std::to_string(i));
            co_await NextFrame{};
        }
        log.push_back("frames done");
    }
    Routine Wait(double s) {
        co_await Seconds{s};
        log.push_back("waited");
    }
    Routine WaitReal(double s) {
        co_await RealSeconds{s};
        log.push_back("waited real");
    }
    Routine Nested() {
        log.push_back("outer begin");
        co_await Frames(2);
        log.push_back("outer end");
    }
    bool flag = false;
    Routine WaitFlag() {
        // The condition reads the member through this, so a later change of flag is seen by a
        // routine that is already waiting.
        co_await Until{[this] { return flag; }};
        log.push_back("flag");
    }
};

class Routines : public ::testing::Test {
protected:
    // The members are initialised in the order of declaration and each uses the one before, so
    // they must not be reordered.
    World world;
    GameObject* go = world.CreateObject("Host");
    Host* host = go->AddComponent<Host>();
};

TEST_F(Routines, RunsAtOnceThenOncePerFrame) {
    RoutineHandle h = host->StartRoutine(host->Frames(2));
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame 0"}));
    world.Step(0.1);
    EXPECT_EQ(host->log.back(), "frame 1");
    EXPECT_TRUE(h.IsRunning());
    world.Step(0.1);
    EXPECT_EQ(host->log.back(), "frames done");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(host->RunningRoutines(), 0);
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItEnds) {
    host->StartRoutine(host->Nested());
    // The start logs up to frame 0 and the first step logs frame 1. The second step ends the inner
    // routine and resumes the outer one within the same step.
    world.Step(0.1, 2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer begin", "frame 0", "frame 1", "frames done", "outer end"}));
}

TEST_F(Routines, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    world.time().timeScale = 0.5f;
    host->StartRoutine(host->Wait(0.5));
    host->StartRoutine(host->WaitReal(0.5));
    // Five steps of 0.1 make 0.5 real seconds but only 0.25 game seconds at half speed.
    world.Step(0.1, 5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"waited real"}));
    // After nine steps the game clock is at 0.45, just short of 0.5; the tenth step reaches it.
    world.Step(0.1, 4);
    EXPECT_EQ(host->log.size(), 1u);
    world.Step(0.1);
    EXPECT_EQ(host->log.back(), "waited");
}

TEST_F(Routines, UntilChecksAtOnceAndEachFrame) {
    host->flag = true;
    host->StartRoutine(host->WaitFlag());
    // A condition that already holds does not cost a frame, so the line is there before any step.
    EXPECT_EQ(host->log, (std::vector<std::string>{"flag"}));
    host->flag = false;
    host->StartRoutine(host->WaitFlag());
    world.Step(0.1, 3);
    EXPECT_EQ(host->log.size(), 1u);
    host->flag = true;
    world.Step(0.1);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(Routines, DeactivationStopsThemAndTheyDoNotComeBack) {
    RoutineHandle h = host->StartRoutine(host->Frames(10));
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    world.Step(0.1, 3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame 0"}));
    EXPECT_EQ(host->RunningRoutines(), 0);
}

TEST_F(Routines, DeactivatingAParentStopsTheChildsRoutinesButDisablingDoesNot) {
    GameObject* child = world.CreateObject("Child", &go->transform());
    Host* inner = child->AddComponent<Host>();
    RoutineHandle h = inner->StartRoutine(inner->Frames(10));
    // Disabling affects only the component and leaves its routines running. Deactivating the
    // object or one of its parents is what ends them.
    inner->SetEnabled(false);
    world.Step(0.1);
    EXPECT_TRUE(h.IsRunning());
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedAsAProgrammerError) {
    LogCapture capture;
    // The misuse is reported twice, as a log error and as an assertion, so both captures are set
    // up before the call.
    AssertCapture misuse;
    go->SetActive(false);
    RoutineHandle h = host->StartRoutine(host->Frames(1));
    EXPECT_FALSE(h.IsRunning());
    // Calling Frames only creates the routine. Its body does not run until it is started, so a
    // refused start leaves no line in the log.
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(capture.ContainsError("inactive object \"Host\""));
    EXPECT_TRUE(misuse.Contains("inactive object \"Host\""));
}

TEST_F(Routines, StopAllFromInsideARoutineLetsItRunToItsNextWaitAndKeepsNewOnes) {
    struct Self : Component {
        std::vector<std::string> log;
        Routine Other() {
            for (;;) {
                log.push_back("other");
                co_await NextFrame{};
            }
        }
        Routine Restart() {
            co_await NextFrame{};
            // The stop also covers the routine that makes the call. It runs on to its next wait
            // and ends there, while Other, started after the stop, is not affected.
            StopAllRoutines();
            log.push_back("after stop");
            StartRoutine(Other());
            co_await NextFrame{};
            log.push_back("never");
        }
    };
    auto* s = world.CreateObject("S")->AddComponent<Self>();
    s->StartRoutine(s->Restart());
    world.Step(0.1);
    // Both lines come from one step, because Other runs to its first wait inside StartRoutine.
    EXPECT_EQ(s->log, (std::vector<std::string>{"after stop", "other"}));
    world.Step(0.1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"after stop", "other", "other"}));
    EXPECT_EQ(s->RunningRoutines(), 1);
}

TEST_F(Routines, StopRoutineByHandleAndDestroyingTheOwnerEndThem) {
    RoutineHandle a = host->StartRoutine(host->Frames(10));
    RoutineHandle b = host->StartRoutine(host->Frames(10));
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // The handle is asked again after its owner has been destroyed, and has to answer false.
    RoutineHandle watch = b;
    world.Destroy(go);
    world.Step(0.1);
    EXPECT_FALSE(watch.IsRunning());
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
    struct Thrower : Component {
        bool resumed = false;
        Routine Inner() {
            co_await NextFrame{};
            throw std::runtime_error("boom");
        }
        Routine Outer() {
            co_await Inner();
            resumed = true;
        }
    };
    LogCapture capture;
    auto* t = world.CreateObject("T")->AddComponent<Thrower>();
    RoutineHandle h = t->StartRoutine(t->Outer());
    // The first step resumes Inner, which throws. Outer is waiting on it and ends too without
    // reaching the line after its wait.
    world.Step(0.1, 2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(t->resumed);
    EXPECT_TRUE(capture.ContainsError("boom"));
}

}  // namespace
