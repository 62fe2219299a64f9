#pragma once
// The store app of this machine, for what the game asks of it beside purchases: a review dialog
// ("Rate Velorin" with five stars), an update dialog and a background download, and the game's store
// page, each a screen drawn over the game (prompt_screen.h) and written to the log. Answers come on the
// main thread in a later frame; the download runs on the world's real time.
#include <memory>
#include <string_view>

#include "engine/handle.h"
#include "engine/world.h"
#include "platform/store_prompts/store_prompts.h"

namespace Platform {

class PromptScreen;

struct EmbeddedPromptsOptions {
    enum class Review { Ok, FailRequest, FailLaunch };
    Review review = Review::Ok;
    enum class Update { None, Available, CheckFails };
    Update update = Update::None;
    std::string appName = "Velorin";
    int64_t availableVersionCode = 2;
    int64_t updateBytes = 24 << 20;
    double downloadSeconds = 3;
};

class EmbeddedStorePrompts : public ReviewService, public StorePage, public UpdateManager, public Engine::System {
public:
    using Options = EmbeddedPromptsOptions;
    // The development switches: VELORIN_REVIEW ("ok", "fail-request", "fail-launch") and VELORIN_UPDATE
    // ("none", "available", "fail"); false, and nothing changed, for any other value.
    static bool ApplyReviewSwitch(std::string_view value, Options& options);
    static bool ApplyUpdateSwitch(std::string_view value, Options& options);

    explicit EmbeddedStorePrompts(Engine::World& world, Options options = {});
    ~EmbeddedStorePrompts() override;

    void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;
    void OpenStorePage() override;
    void CheckForUpdate(std::function<void(const UpdateInfo&)> done) override;
    void StartUpdate(const UpdateInfo& info, std::function<void(const InstallState&)> onState) override;
    void CompleteUpdate() override;

    // Moves the download on.
    void BeginFrame() override;

    // The dialog on screen, or null.
    PromptScreen* screen() const;

private:
    void Later(std::function<void()> work);
    void Report(InstallStatus status);
    UpdateInfo Info() const;

    Engine::World& world_;
    Options options_;
    Engine::Handle<PromptScreen> screen_;
    int issued_ = 0;  // review infos handed out
    std::function<void(const InstallState&)> onState_;
    InstallState install_;
    double downloadStarted_ = -1;
    int64_t reportedBytes_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
