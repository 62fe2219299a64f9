/*
 * Turns a live run into replay lines, passing each to the sink as soon as it is known. Begin
 * writes the header and only then registers as the world's controls tap, so no controls line can
 * precede it. While recording, Applied and the pause check in LateUpdate write changes,
 * BeforeFrame writes steps that differ from the fixed one, and checkpoints come at regular frames
 * whether or not anything changed. End writes the closing line and lets go of the tap.
 */
#include "game/run/replay_recorder.h"

#include "engine/world.h"
#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/rocket.h"

namespace Velorin {

// Objects the core lacks leave ReplayProfile's own defaults in place. ReplayPlayer::Prepare puts
// these same fields back.
ReplayProfile CaptureReplayProfile(const Core& core) {
    ReplayProfile p;
    if (const Player* player = core.player.Get()) {
        p.skin = player->GetSkinId();
        p.trail = player->GetTrailId();
    }
    if (const PlayerProfile* profile = core.playerProfile.get()) {
        p.stickOn = profile->stickOn;
        p.turnControlsOnRight = profile->turnControlsOnRight;
        p.calibrationStep = profile->fpsCalculationStep58;
        p.fpsBeforeAdjust = profile->fpsBeforeAdjust;
        p.tutorialHand = !profile->tutorialHudShowed;
    }
    if (core.ownPlayerData) p.totalScore = core.ownPlayerData->totalScore;
    p.fixedDeltaTime = static_cast<float>(core.world().time().fixedDeltaTime);
    return p;
}

// Also called by ReplayPlayer::End, so the recorded and the replayed end are gathered in the same
// way before they are compared.
ReplayEnd CaptureReplayEnd(const Core& core, int64_t frame) {
    ReplayEnd end;
    end.frame = frame;
    if (const auto& task = core.GetRocketTask()) {
        end.score = task->score;
        end.time = task->time;
        end.cause = task->cause;
    }
    return end;
}

void ReplayRecorder::Begin(Core& core, int64_t startFrame) {
    if (recording_ || done_) return;
    core_ = &core;
    startFrame_ = startFrame;
    recording_ = true;
    // Empty, so that the first hand-over is written even when every control is released.
    last_.reset();
    Replay header;
    header.fairIndex = core.balanceData ? core.balanceData->fairIndex : 0;
    header.seed = seed;
    pauses_ = stepsVary || !autopilotFlies;
    // The playback assumes this same default state before its first pause entry, so a run that
    // begins unpaused needs no line for it.
    pause_ = ReplayPause{};
    header.version = pauses_ ? Replay::kVersion : Replay::kFixedStepVersion;
    header.profile = CaptureReplayProfile(core);
    if (autopilotFlies) header.profile.tutorialHand = false;
    Write(ReplayHeaderLine(header));
    world().SetService<RunControlsTap>(this);
}

void ReplayRecorder::End(Core& core) {
    if (!recording_ || core_.Get() != &core) return;
    Write(ReplayEndLine(CaptureReplayEnd(core, Frame())));
    recording_ = false;
    done_ = true;
    world().ClearService<RunControlsTap>(this);
}

int64_t ReplayRecorder::Frame() const { return world().time().frameCount - startFrame_; }

void ReplayRecorder::Write(const std::string& line) {
    if (sink) sink(line);
}

// The restart's own frame belongs to the game before the run: what is handed over from the next frame on
// is the run's.
void ReplayRecorder::Applied(const RunControls& controls) {
    // Frame 0 returns before last_ is set, so a thrust held since then is still written at frame
    // 1.
    if (!recording_ || Frame() < 1 || (last_ && *last_ == controls)) return;
    last_ = controls;
    Write(ReplayControlsLine(Frame(), controls));
}

// Between frames Frame() is already the number of the frame about to run.
void ReplayRecorder::BeforeFrame(double step) {
    if (recording_ && stepsVary && Frame() >= 1 && step != Replay::kFixedStep) Write(ReplayStepLine(Frame(), step));
}

void ReplayRecorder::LateUpdate() {
    Core* core = core_.Get();
    if (!recording_ || !core || !core->rocket) return;
    const int64_t f = Frame();
    if (f < 1) return;
    // The director set the frame's time scale in its update; pauses asked for after it show only here.
    if (const Framework::Director* director = pauses_ ? Framework::Director::Of(world()) : nullptr) {
        const ReplayPause now{world().time().timeScale == 0, director->InPause()};
        if (!(now == pause_)) Write(ReplayPauseLine(f, now));
        pause_ = now;
    }
    if (f % Replay::kCheckpointFrames != 0) return;
    const auto& task = core->GetRocketTask();
    const Engine::Vector3 at = core->rocket->transform().position();
    // A missing task is written as score 0, the value ReplayPlayer::LateUpdate also uses for one.
    Write(ReplayCheckpointLine({f, task ? task->score : 0, at.x, at.y}));
}

void ReplayRecorder::OnDestroy() { world().ClearService<RunControlsTap>(this); }

}  // namespace Velorin
