/*
 * Steers a run with recorded input and stops at the first sign that it unfolds differently.
 * Everything is keyed to Frame(), counted from the start frame given to Begin, and each recorded
 * list has a cursor that only moves forward, so frames must come in rising order. For a frame,
 * NextFrame first chooses the step and the director's pause, then Update hands over the controls,
 * then LateUpdate compares the state. Prepare, LateUpdate and End settle the outcome through
 * Finish, whose first verdict is final and asks the application to quit.
 */
#include "game/run/replay_player.h"

#include "engine/format.h"
#include "engine/world.h"
#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/replay_recorder.h"
#include "game/run/rocket.h"

namespace Velorin {
namespace {

std::string Position(float x, float y) { return Engine::Format("({0}, {1})", x, y); }

}  // namespace

void ReplayPlayer::Prepare(Core& core) {
    const int32_t fair = core.balanceData ? core.balanceData->fairIndex : 0;
    if (fair != replay.fairIndex) {
        // The verdict set here also makes a later Begin return at once, so an unusable replay
        // never plays.
        Finish(Verdict::Unusable, Engine::Format("it was recorded with balance {0}; this build plays balance {1}",
                                                 replay.fairIndex, fair));
        return;
    }
    const ReplayProfile& p = replay.profile;
    if (Player* player = core.player.Get()) {
        // Equipping dresses the rocket again: only what differs.
        if (p.skin >= 0 && player->GetSkinId() != p.skin) player->Equip(p.skin);
        if (p.trail >= 0 && player->GetTrailId() != p.trail) player->Equip(p.trail);
    }
    // Mirrors CaptureReplayProfile: a field captured there needs its line here, or the run starts
    // from the local profile's value. The tutorial flag is inverted on both sides.
    if (PlayerProfile* profile = core.playerProfile.get()) {
        profile->stickOn = p.stickOn;
        profile->turnControlsOnRight = p.turnControlsOnRight;
        profile->fpsCalculationStep58 = p.calibrationStep;
        profile->fpsBeforeAdjust = p.fpsBeforeAdjust;
        profile->tutorialHudShowed = !p.tutorialHand;
    }
    if (core.ownPlayerData) core.ownPlayerData->totalScore = p.totalScore;
    if (p.fixedDeltaTime > 0) world().time().fixedDeltaTime = p.fixedDeltaTime;
}

void ReplayPlayer::Begin(Core& core, int64_t startFrame) {
    if (playing_ || verdict_ != Verdict::Playing) return;
    core_ = &core;
    startFrame_ = startFrame;
    playing_ = true;
}

int64_t ReplayPlayer::Frame() const { return world().time().frameCount - startFrame_; }

void ReplayPlayer::Update() {
    Core* core = core_.Get();
    if (!playing_ || !core || Frame() < 1) return;
    const int64_t f = Frame();
    // As the autopilot does: a new run starts with every control released.
    const void* task = core->GetRocketTask().get();
    // The task serves only as an identity and is never dereferenced. Resetting applied_ while now_
    // stays makes controls that are still held count as changes, so ApplyRunControls sends them to
    // the new run.
    if (task != task_) {
        task_ = task;
        applied_ = RunControls{};
    }
    // Each hand-over of the frame in its order; a frame without one hands over what is in force.
    bool handed = false;
    // Entries may share a frame: a press and a release both recorded at frame 12 are two calls,
    // and keeping only the last would lose the press.
    while (nextControls_ < replay.controls.size() && replay.controls[nextControls_].first <= f) {
        now_ = replay.controls[nextControls_++].second;
        ApplyRunControls(*core, now_, applied_);
        applied_ = now_;
        handed = true;
    }
    // After the director's update: paused as the recorded frame was once its updates had run.
    if (const ReplayPause* pause = PauseAt(f)) HoldPause(pause->paused);
    if (handed) return;
    // The recorder leaves out repeated states, so no entry means unchanged; the stick's turn and a
    // held ulta still need their call in this frame.
    ApplyRunControls(*core, now_, applied_);
    applied_ = now_;
}

double ReplayPlayer::NextFrame(double fixed) {
    if (!playing_) return fixed;
    const int64_t f = Frame();  // between frames: the frame about to run
    // The time state goes in before the frame, the pause state in Update: where the record has
    // time running but the director paused, time still runs in that frame and the pause is asked
    // for during it.
    if (const ReplayPause* pause = PauseAt(f)) HoldPause(pause->timeStopped);
    while (nextStep_ < replay.steps.size() && replay.steps[nextStep_].first < f) ++nextStep_;
    if (nextStep_ < replay.steps.size() && replay.steps[nextStep_].first == f) return replay.steps[nextStep_].second;
    return fixed;
}

const ReplayPause* ReplayPlayer::PauseAt(int64_t f) {
    static const ReplayPause kRunning;
    if (replay.version < Replay::kVersion) return nullptr;
    while (nextPause_ < replay.pauses.size() && replay.pauses[nextPause_].first <= f) ++nextPause_;
    // With changes at frames 10 and 40, frame 25 leaves nextPause_ at 1 and gives the entry of
    // frame 10; frame 5 leaves it at 0 and gives kRunning.
    return nextPause_ > 0 ? &replay.pauses[nextPause_ - 1].second : &kRunning;
}

void ReplayPlayer::HoldPause(bool paused) {
    // Sets the count instead of adding to it, so holding the same pause frame after frame does not
    // pile up requests.
    if (Framework::Director* director = Framework::Director::Of(world())) director->pauseRequests = paused ? 1 : 0;
}

void ReplayPlayer::LateUpdate() {
    Core* core = core_.Get();
    if (!playing_ || !core) return;
    const int64_t f = Frame();
    if (replay.end && f > replay.end->frame) {
        Finish(Verdict::Diverged, Engine::Format("diverged at frame {0}: the recorded run ended at frame {1}, this "
                                                 "one goes on",
                                                 f, replay.end->frame));
        return;
    }
    if (nextCheckpoint_ >= replay.checkpoints.size() || replay.checkpoints[nextCheckpoint_].frame != f) return;
    const ReplayCheckpoint& want = replay.checkpoints[nextCheckpoint_++];
    const auto& taskPtr = core->GetRocketTask();
    const Engine::Vector3 at = core->rocket ? core->rocket->transform().position() : Engine::Vector3();
    const ReplayCheckpoint got{f, taskPtr ? taskPtr->score : 0, at.x, at.y};
    if (got == want) return;
    Finish(Verdict::Diverged, Engine::Format("diverged at frame {0}: score {1} at {2}, recorded score {3} at {4}", f,
                                             got.score, Position(got.x, got.y), want.score,
                                             Position(want.x, want.y)));
}

void ReplayPlayer::End(Core& core) {
    if (!playing_ || core_.Get() != &core) return;
    const ReplayEnd got = CaptureReplayEnd(core, Frame());
    const ReplayEnd& want = *replay.end;
    if (got == want) {
        Finish(Verdict::Same, Engine::Format("the run ends as recorded: score {0}, {1} s, \"{2}\", at frame {3}",
                                             got.score, got.time, got.cause, got.frame));
        return;
    }
    Finish(Verdict::Diverged,
           Engine::Format("diverged at frame {0}: the run ends with score {1}, {2} s, \"{3}\"; recorded: frame {4}, "
                          "score {5}, {6} s, \"{7}\"",
                          got.frame, got.score, got.time, got.cause, want.frame, want.score, want.time, want.cause));
}

void ReplayPlayer::Finish(Verdict verdict, const std::string& message) {
    if (verdict_ != Verdict::Playing) return;
    verdict_ = verdict;
    playing_ = false;
    world().application().quitRequested = true;
    if (finished) finished(verdict, message);
}

}  // namespace Velorin
