#pragma once
// A world with what the board popups stand on (the stage of the boards scene): the English terms, a
// database for the records, cloud functions the test answers (or any others), the device's clock at
// 2024-05-17 12:00 UTC, a balance of season 3 with no delay between requests, and the player "you" of DE.
#include <memory>
#include <string>

#include "../framework/ui_world.h"
#include "content/boards_scene.h"
#include "engine/ui/rect_transform.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_database.h"
#include "platform/device_clock.h"
#include "platform/localization.h"
#include "tests/support/held_functions.h"

namespace Testing {

class BoardsWorld {
public:
    static constexpr int64_t kNowMillis = 1715947200000;  // 2024-05-17 12:00 UTC
    static constexpr const char* kOwnId = "you";

    // Builds the stage at once unless told to wait (to change the tree or the functions first).
    explicit BoardsWorld(bool build = true);
    ~BoardsWorld();
    BoardsWorld(const BoardsWorld&) = delete;
    BoardsWorld& operator=(const BoardsWorld&) = delete;

    void Build();
    template <class T>
    T* Open(const char* name) {
        return stage.popups->Get<T>(name);
    }
    // Frames of 1/60 s for that long: slides, waves and routines run on.
    void Seconds(double seconds) { ui.Seconds(seconds, 1.0 / 60); }
    void Frames(int n = 1) { ui.Frames(n); }
    // A tap on the screen where a part of a popup is, and the frames it takes to arrive.
    void Tap(Engine::Component& part);

    UiWorld ui;
    Platform::Localization localization{ui.world.resources()};
    Platform::EmbeddedDatabase database{ui.world.mainThread()};
    HeldFunctions held{ui.world.mainThread()};
    Platform::Functions* functions = &held;
    Platform::CloudApp cloud;
    Platform::ManualDeviceClock clock{kNowMillis * 1000};
    std::shared_ptr<Velorin::Data::BalanceData> tree;
    Velorin::Data::PlayerData record;
    Content::BoardsStage stage;
};

}  // namespace Testing
