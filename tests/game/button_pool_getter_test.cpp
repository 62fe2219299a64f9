/*
 * Clicks a button that carries a pool getter and checks that it takes instances from a pool it
 * finds by name through the director. The getter's names are set while its object is inactive, and
 * it listens to the button from activation until it is switched off.
 */
#include "game/button_pool_getter.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"

namespace {

using Framework::Director;

TEST(ButtonPoolGetterTest, EachClickGetsAnInstanceFromTheDirectorsPoolAndReturnAllGivesThemBack) {
    Engine::World world;
    auto* director = world.CreateObject("Director")->AddComponent<Director>();
    director->scenes.emplace_back("System", std::make_unique<Director::Scene>());
    Engine::Template settings{"Settings", true, [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }};
    auto* poolGo = world.CreateObject("Popups", nullptr, false);
    auto* pool = poolGo->AddComponent<Framework::Pool>();
    // The pool starts with one instance. The first click takes it and the second makes the pool
    // produce another, which is why the produced count is 2 below.
    pool->objectsConfigs.push_back({"Settings", &settings, 1, true, "Self", false});
    poolGo->SetActive(true);
    director->scenes.back().second->SetObject("Popups", poolGo);

    auto* go = world.CreateObject("SettingsButton", nullptr, false);
    auto* button = go->AddComponent<Framework::Button>();
    auto* getter = go->AddComponent<Velorin::ButtonPoolGetter>();
    getter->poolName = "Popups";
    getter->objectName = "Settings";
    go->SetActive(true);

    button->Clicked.Invoke(button);
    button->Clicked.Invoke(button);
    EXPECT_EQ(getter->pool, pool);
    EXPECT_EQ(pool->GetProducedCount("Settings"), 2);
    EXPECT_TRUE(pool->IsGot("Settings"));
    getter->ReturnAll();
    EXPECT_FALSE(pool->IsGot("Settings"));

    go->SetActive(false);
    // The event is invoked directly, so the button's own state cannot hold it back; the getter
    // itself must have stopped listening.
    button->Clicked.Invoke(button);
    EXPECT_FALSE(pool->IsGot("Settings")) << "a disabled getter does not listen";
}

TEST(ButtonPoolGetterTest, AMissingPoolIsAnErrorLine) {
    Engine::World world;
    world.CreateObject("Director")->AddComponent<Director>();
    auto* go = world.CreateObject("Button", nullptr, false);
    auto* button = go->AddComponent<Framework::Button>();
    go->AddComponent<Velorin::ButtonPoolGetter>()->poolName = "Nowhere";
    go->SetActive(true);
    Engine::LogCapture log;
    // The name is looked up at the click, and a failed lookup ends in a log line with nothing
    // taken.
    button->Clicked.Invoke(button);
    EXPECT_TRUE(log.ContainsError("[ButtonPoolGetter] No pool \"Nowhere\""));
}

}  // namespace
