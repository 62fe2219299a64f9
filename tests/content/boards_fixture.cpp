/*
 * Sets up and takes down the world in which the board popups are tested. The constructor prepares
 * the screen, services, balance and record; Build then wires the cloud and creates the stage from
 * them. Changes to the tree or functions therefore belong before Build.
 */
#include "boards_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Testing {

BoardsWorld::BoardsWorld(bool build) : tree(std::make_shared<Velorin::Data::BalanceData>()) {
    ui.world.screen().width = 540;
    ui.world.screen().height = 960;
    ui.world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
    localization.Load();
    ui.world.SetService(&localization);
    ui.world.SetService<Platform::DeviceClock>(&clock);
    tree->cloudFairIndex = 3;
    tree->rating = Velorin::Data::RatingData{50, 0, 3, 5};
    tree->levelUp = Velorin::Data::LevelUpData{100, 1.5f, 5};
    tree->calendar = {10, 15, 20, 30, 40, 60, 90};
    record.nickname = "You";
    record.country = "DE";
    if (build) Build();
}

void BoardsWorld::Build() {
    cloud.database = &database;
    cloud.functions = functions;
    ui.world.SetService(&cloud);
    stage = Content::BuildBoardsStage(ui.world, nullptr, tree, kOwnId, record);
}

void BoardsWorld::Tap(Engine::Component& part) {
    const Engine::Screen& screen = ui.world.screen();
    // The point to tap is worked out from the canvas layout, so that is brought up to date first.
    stage.popups->GetComponent<Engine::Canvas>()->Refresh({screen.width, screen.height});
    ui.script.Tap(0, Engine::ScreenPointOf(*part.GetComponent<Engine::RectTransform>()));
    ui.Frames(3);
}

BoardsWorld::~BoardsWorld() {
    // The objects go first, while the services they may still use are registered.
    ui.world.DestroyAll();
    ui.world.ClearService(&cloud);
    ui.world.ClearService<Platform::DeviceClock>(&clock);
    ui.world.ClearService(&localization);
}

}  // namespace Testing
