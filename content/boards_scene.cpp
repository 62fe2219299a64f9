/*
 * Builds a scene in which the board popups run against a backend held in memory. BuildBoardsScene
 * opens the backend, puts a database and functions behind one cloud object and seeds them with
 * made-up results; BuildBoardsStage then adds the balance, the player, the sprite sets and the
 * popup pool. The root is inactive meanwhile, so the parts wake only at the last step, and the
 * tour then opens popups over the seeded boards. Backend and seeding share one manual clock, which
 * Seed sets back to date the results of past days.
 */
#include "content/boards_scene.h"

#include <nlohmann/json.hpp>

#include "content/art/art.h"
#include "content/popups.h"
#include "content/sprite_sets.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button_group.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/online/rating_popup.h"
#include "game/online/utc_date.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/daily_awards_popup.h"
#include "game/screens/daily_prompts.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_database.h"
#include "server/backend.h"

namespace Content {
namespace {

using Json = nlohmann::json;
using Engine::Vector2;

// The functions call under this uid, the own results and record are stored under it, and the
// stage's player carries it, so the three must stay the same.
constexpr const char* kOwnId = "you";
constexpr int32_t kSeason = 3;
constexpr int kPlayers = 240;

// The scene's own cloud: a backend in memory behind the functions, a database for the records, installed
// on the world while the scene lives.
class BoardsServices : public Engine::Component {
public:
    // Members are destroyed in reverse order: the cloud first, then the functions, which refer to
    // the backend, and the clock, whose address the backend was given, after them. Keep this
    // order.
    Server::ManualClock clock;
    std::unique_ptr<Server::Backend> backend;
    std::unique_ptr<Platform::EmbeddedDatabase> database;
    std::unique_ptr<BackendFunctions> functions;
    Platform::CloudApp cloud;

protected:
    void Awake() override {
        previous_ = Platform::CloudApp::Of(world());
        world().SetService(&cloud);
    }
    void OnDestroy() override {
        // Puts the earlier cloud back only while this one is still installed, so a cloud set by
        // someone else in the meantime is left in place.
        if (Platform::CloudApp::Of(world()) == &cloud) world().SetService(previous_);
    }

private:
    Platform::CloudApp* previous_ = nullptr;
};

// Steps through the screens until the player takes over.
class BoardsTour : public Engine::Component {
public:
    Engine::Handle<Framework::Pool> popups;
    Velorin::DailyPrompts* prompts = nullptr;  // on this object

protected:
    void Start() override { StartRoutine(Tour_Routine()); }
    void Update() override {
        const Engine::Input& input = world().input();
        // Start is the only place that begins the routine, so a stopped tour does not resume and
        // the popup it had open stays open.
        if (input.GetMouseButtonDown(0) || !input.touches().empty()) StopAllRoutines();
    }

private:
    template <class T>
    T* Open(const char* name) {
        Framework::Pool* pool = popups.Get();
        return pool ? pool->Get<T>(name) : nullptr;
    }
    static void Close(Velorin::Popup* popup) {
        // Passes over a null popup and one already on its way out, so the tour does not close the
        // same popup twice.
        if (popup && popup->Gear->CurrentStage != Framework::PopupGear::Stage::Unpresenting)
            popup->Gear->Close(true);
    }

    // The popups are held in handles across the waits and tested again after each one, because a
    // popup may be gone by the time the routine resumes.
    Engine::Routine Tour_Routine() {
        Engine::Handle<Velorin::RatingPopup> rating = Open<Velorin::RatingPopup>("Rating");
        if (rating) rating->SetPage(Velorin::RatingPopup::GlobalTab, true);
        co_await Engine::RealSeconds{5};
        if (rating) rating->SetPage(Velorin::RatingPopup::CountryTab, false);
        co_await Engine::RealSeconds{4};
        // The country tab tapped again opens the countries.
        if (rating && rating->tabs) rating->tabs->Select(Velorin::RatingPopup::CountryTab);
        co_await Engine::RealSeconds{4};
        // The countries were opened by the tab, not by Open, so there is no handle to them and
        // they are looked up under the pool by name. IsGot has to come first: the result of Find
        // is used without a null check.
        if (Framework::Pool* pool = popups.Get(); pool && pool->IsGot("Countries"))
            Close(pool->transform().Find("Countries")->gameObject().GetComponent<Velorin::Popup>());
        Close(rating.Get());
        Engine::Handle<Velorin::DailyAwardsPopup> awards = Open<Velorin::DailyAwardsPopup>("DailyAwards");
        if (awards) awards->Init(0, false);
        co_await Engine::RealSeconds{5};
        Close(awards.Get());
        if (prompts) prompts->ShowCalendar(9, {});
    }
};

// Fills in the season, rating, level-up and calendar parts; whatever else the tree holds keeps its
// default.
std::shared_ptr<Velorin::Data::BalanceData> SceneTree() {
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    tree->cloudFairIndex = kSeason;
    tree->rating = Velorin::Data::RatingData{50, 1, 3, 5};
    tree->levelUp = Velorin::Data::LevelUpData{100, 1.5f, 5};
    tree->calendar = {10, 15, 20, 30, 40, 60, 90};
    return tree;
}

// One made-up player: the record as it is stored, and beside it the single result (score, time,
// skin) that Push sends to the boards.
struct Made {
    std::string uid;
    Velorin::Data::PlayerData record;
    int64_t score;
    double time;
    int32_t skin;
};

const char* const kNames[] = {"Nova",   "Comet", "Pulsar", "Quasar",  "Orbit",  "Nebula", "Meteor",
                              "Zenith", "Vega",  "Astra",  "Rigel",   "Lyra",   "Sirius", "Cosmo",
                              "Photon", "Ion",   "Halo",   "Eclipse", "Aurora", "Stellar"};
// Repeated entries weight the draw: DE fills 3 of the 24 places, so about one player in eight gets
// it, and FR fills 2.
const char* const kCountries[] = {"DE", "DE", "DE", "FR", "FR", "IT", "NL", "UA",
                                  "PL", "GB", "US", "BR", "JP", "IN", "ES", "SE",
                                  "CA", "AU", "KR", "MX", "TR", "AR", "ZA", "International"};

std::vector<Made> MakePlayers() {
    // The fixed seed gives the same players on each run. The draws are taken in sequence, so
    // adding or moving one changes the values of those after it.
    Engine::Random random(42);
    std::vector<Made> players;
    for (int i = 0; i < kPlayers; ++i) {
        Made m;
        m.uid = "p" + std::to_string(1000 + i);
        // The first 20 names stand bare; later ones carry their index to stay distinct, so player
        // 20 is "Nova20".
        m.record.nickname = std::string(kNames[i % std::size(kNames)]) + (i < 20 ? "" : std::to_string(i));
        m.record.country = kCountries[random.Range(0, static_cast<int>(std::size(kCountries)))];
        m.record.avatar = std::to_string(random.Range(1, 9));
        // Each step down is 38 and the random part takes at most 30, so scores fall with the
        // index. The last player, 239, starts from 9800 - 9082 = 718 and stays above zero.
        m.score = 9800 - i * 38 - random.Range(0, 30);
        // Players 5, 22, 39 and so on take the score of the one before them.
        if (i % 17 == 5 && !players.empty()) m.score = players.back().score;  // ties, told apart by time
        m.time = 60 + random.Range(0.0f, 240.0f);
        m.skin = 21 + random.Range(0, 8);
        m.record.totalScore = m.score * random.Range(3, 40);
        // The skin number itself becomes the single UTF-16 unit of the string: skin 21 is stored
        // as the character with code 21.
        m.record.equiped = std::u16string(1, static_cast<char16_t>(m.skin));
        players.push_back(std::move(m));
    }
    return players;
}

// Reports one result under the player's own identity. The board name travels in the country field,
// so "global" and "daily" go the same way as a real country, while playerCountry stays the
// player's own. A refusal is logged and the seeding goes on.
void Push(Server::Backend& backend, const Made& m, const std::string& board, int32_t season) {
    Json data = {{"player", {{"pid", m.uid}, {"s", m.score}, {"t", m.time}, {"sid", m.skin}}},
                 {"country", board},
                 {"cloudFairIndex", season},
                 {"playerCountry", m.record.country.value_or("")}};
    Server::Reply reply = backend.Call(Server::Identity::Player(m.uid), "pushPlayer", data.dump());
    if (!reply.ok()) Engine::Log::Error("[Boards] A made-up push was refused: " + reply.message);
}

// A season of results, today's board, three past days with their cups, and every player's record.
void Seed(BoardsServices& services, const Made& own, int64_t nowMs) {
    Server::Backend& backend = *services.backend;
    std::vector<Made> players = MakePlayers();
    // The own player comes last, at index 240, which makes 241 players in the loops below.
    players.push_back(own);
    int64_t today = Velorin::UtcDayOf(nowMs);
    for (int back = 3; back >= 1; --back) {
        // Each past day is dated at its noon, and the days run from the oldest to yesterday, so
        // the clock moves forward through the results.
        services.clock.Set((today - back) * Velorin::kDayMillis + Velorin::kDayMillis / 2);
        // Steps of 7 give nine different players a day: indices 15 to 71 three days back, 5 to 61
        // yesterday. The own player at 240 is not among them.
        for (int i = 0; i < 9; ++i)
            Push(backend, players[(i * 7 + back * 5) % players.size()], "daily", kSeason);
    }
    services.clock.Set(nowMs);
    // The clock has just moved from yesterday's noon to now, so the jobs that fell due in between
    // run here, before today's results come in.
    backend.RunDueJobs();
    backend.Call(Server::Identity::Maintainer(), "service_MakeCupsRating",
                 Json{{"cloudFairIndex", kSeason}}.dump());
    for (size_t i = 0; i < players.size(); ++i) {
        const Made& m = players[i];
        Push(backend, m, "global", kSeason);
        Push(backend, m, m.record.country.value_or("International"), kSeason);
        // The uid test keeps the own player on today's board whatever kPlayers is; at 240 its
        // index divides by 3 anyway.
        if (i % 3 == 0 || m.uid == kOwnId) Push(backend, m, "daily", kSeason);
        if (i % 2 == 0) Push(backend, m, "global", kSeason - 1);
        // The record goes straight into the embedded database; the backend is sent only the
        // results.
        services.database->SetValue("players/" + m.uid, Velorin::Data::ToJson(m.record));
    }
}

}  // namespace

void BackendFunctions::Call(const std::string& name, const std::string& dataJson,
                            std::function<void(const Platform::Answer<std::string>&)> done) {
    Server::Reply reply = backend_.Call(Server::Identity::Player(uid_), name, dataJson);
    Platform::Answer<std::string> answer = reply.ok() ? Platform::Answer<std::string>::Ok(reply.json)
                                                      : Platform::Answer<std::string>::Fault(reply.message);
    // The answer is complete before it is posted and the closure holds nothing of this object, so
    // it can still run after the functions are gone. A refused call reaches done too, as a fault
    // with the backend's message.
    mainThread_.Post([done = std::move(done), answer = std::move(answer)] {
        if (done) done(answer);
    });
}

BoardsStage BuildBoardsStage(Engine::World& world, Engine::Transform* parent,
                             std::shared_ptr<const Velorin::Data::BalanceData> tree, const std::string& uid,
                             const Velorin::Data::PlayerData& record) {
    BoardsStage stage;
    stage.director = world.CreateObject("Director", parent)->AddComponent<Framework::Director>();
    auto scene = std::make_unique<Framework::Director::Scene>();

    // The balance and the player stay inactive, and their fields are filled by hand here.
    Engine::GameObject* balance = world.CreateObject("Balance", parent, false);
    stage.balance = balance->AddComponent<Velorin::Balance>();
    stage.balance->balanceData = std::move(tree);
    scene->SetObject("Balance", balance);

    Engine::GameObject* player = world.CreateObject("Player", parent, false);
    stage.player = player->AddComponent<Velorin::Player>();
    stage.player->balance = stage.balance;
    stage.player->Id = uid;
    stage.player->profile = std::make_shared<Velorin::PlayerProfile>();
    // The player gets its own copy of the record, so changes made through it do not reach the
    // caller's.
    stage.player->profile->playerData = std::make_shared<Velorin::Data::PlayerData>(record);
    scene->SetObject("Player", player);

    for (const char* set : {"Avatars", "Flags", "Icons", "Offers"}) {
        Engine::GameObject* go = world.CreateObject(set, parent);
        BuildSpriteSet(*go, set);
        scene->SetObject(set, go);
    }
    RegisterPopupTemplates(world);
    Engine::GameObject* popups = world.CreateObject("Popups", parent, false);
    BuildPopupsPool(*popups);
    stage.popups = popups->GetComponent<Framework::Pool>();
    scene->SetObject("Popups", popups);
    stage.director->scenes.emplace_back("System", std::move(scene));
    // The pool is switched on last, when the director already holds the whole scene, so what wakes
    // in it can find the other objects. Under an inactive parent it still waits for that parent.
    popups->SetActive(true);
    return stage;
}

Engine::GameObject* BuildBoardsScene(Engine::World& world) {
    Engine::GameObject* root = world.CreateObject("Boards", nullptr, false);
    auto* services = root->AddComponent<BoardsServices>();
    int64_t now = Velorin::UtcNowMillis(world);
    services->clock.Set(now);
    Server::BackendOptions options;
    options.databasePath = ":memory:";
    // The backend reads the scene's clock. Nothing moves it after Seed, so the seeded "today"
    // remains today while the scene is open.
    options.clock = &services->clock;
    std::string error;
    services->backend = Server::Backend::Open(options, error);
    if (!services->backend) {
        Engine::Log::Error("[Boards] The backend cannot start: " + error);
        world.Destroy(root);
        return nullptr;
    }
    services->database = std::make_unique<Platform::EmbeddedDatabase>(world.mainThread());
    services->functions = std::make_unique<BackendFunctions>(*services->backend, world.mainThread(), kOwnId);
    services->cloud.database = services->database.get();
    services->cloud.functions = services->functions.get();

    // By score the own player falls behind 36 or 37 of the others: player 35 has at least 8440,
    // player 37 at most 8394, and player 36 may land on either side of 8420.
    Made own{kOwnId, {}, 8420, 151.37, 24};
    own.record.nickname = "You";
    own.record.country = "DE";
    own.record.avatar = "3";
    own.record.totalScore = 96000;
    Seed(*services, own, now);

    Engine::RectTransform* canvas =
        Engine::Ui::CreateCanvas(world, "Space", &root->transform(), {1080, 1920});
    Engine::RectTransform* back = Engine::Ui::CreateStretched("Background", canvas);
    Engine::Ui::AddImage(*back, Art::MakeSpaceBackground(360, 640, 7));

    // The services wake first (they are on the root): the director then finds the scene's cloud.
    BoardsStage stage = BuildBoardsStage(world, &root->transform(), SceneTree(), kOwnId, own.record);
    Engine::GameObject* tourGo = world.CreateObject("Tour", &root->transform());
    auto* tour = tourGo->AddComponent<BoardsTour>();
    tour->popups = stage.popups;
    tour->prompts = tourGo->AddComponent<Velorin::DailyPrompts>();
    // The tour's pool and prompts are set by now; activating earlier would let parts wake before
    // their links exist.
    root->SetActive(true);
    return root;
}

}  // namespace Content
