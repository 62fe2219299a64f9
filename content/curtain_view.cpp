#include "content/curtain_view.h"

#include "content/art/art.h"
#include "content/sound/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/curtain.h"

namespace Content {

using Engine::Color;
using Engine::Vector2;

std::optional<Vector2> CurtainView::PlayButtonScreenCenter() const {
    if (!playButton || !playButton->gameObject().activeInHierarchy()) return std::nullopt;
    return Engine::ScreenPointOf(*playButton);
}

void CurtainView::Sync() {
    bool shown = curtain && curtain->playButtonShown;
    if (playButton && playButton->gameObject().activeSelf() != shown) playButton->gameObject().SetActive(shown);
    if (spinner && spinner->gameObject().activeSelf() == shown) spinner->gameObject().SetActive(!shown);
}

void CurtainView::Update() {
    if (spinner) spinner->transform().SetLocalAngle(static_cast<float>(-world().time().unscaledTime * spinnerDegreesPerSecond));
}

// After every update, so what is drawn matches the curtain's state of this frame.
void CurtainView::LateUpdate() { Sync(); }

CurtainView* BuildCurtainView(Framework::Curtain& curtain) {
    Engine::World& world = curtain.world();
    auto* view = curtain.gameObject().AddComponent<CurtainView>();
    view->curtain = &curtain;

    Engine::RectTransform* canvas =
        Engine::Ui::CreateCanvas(world, "CurtainCanvas", &curtain.transform(), {1080, 1920}, 0.5f, 100);
    Engine::RectTransform* background = Engine::Ui::CreateStretched("Background", canvas);
    // Half the screen's pixels is plenty for soft nebulae, and quick to draw at start-up.
    Engine::Ui::AddImage(*background, Art::MakeSpaceBackground(Engine::Screen::width / 2, Engine::Screen::height / 2, 11));

    auto* glow = Engine::Ui::CreateRect("TitleGlow", canvas, {0.5f, 0.5f}, {0, 430}, {1000, 420});
    Engine::Ui::AddImage(*glow, Art::Get("UI", "Glow"), Color(0.35f, 0.55f, 1, 0.55f))->raycastTarget = false;
    auto* title = Engine::Ui::CreateRect("Title", canvas, {0.5f, 0.5f}, {0, 430}, {1000, 240});
    Engine::Label* titleLabel = Engine::Ui::AddLabel(*title, "Velorin", 170, Color::FromBytes(232, 244, 255));
    titleLabel->bold = true;

    view->spinner = Engine::Ui::CreateRect("Spinner", canvas, {0.5f, 0.5f}, {0, -420}, {150, 150});
    Engine::Ui::AddImage(*view->spinner, Art::Get("UI", "Spinner"))->raycastTarget = false;

    view->playButton = Engine::Ui::CreateRect("PlayButton", canvas, {0.5f, 0.5f}, {0, -420}, {560, 190});
    Engine::Image* face = Engine::Ui::AddImage(*view->playButton, Art::Get("UI", "PlayButton"));
    auto* press = view->playButton->gameObject().AddComponent<Engine::Pressable>();
    press->targetGraphic = face;
    auto* caption = Engine::Ui::CreateStretched("Caption", view->playButton);
    Engine::Label* captionLabel = Engine::Ui::AddLabel(*caption, "Play", 84, Color::White());
    captionLabel->bold = true;
    auto* click = view->playButton->gameObject().AddComponent<Engine::AudioSource>();
    click->clip = Sounds::Get("Click");
    click->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Sounds");
    Framework::Curtain* c = &curtain;
    press->Clicked.Subscribe([c, click] {
        if (!c->playButtonShown) return;
        click->Play();
        c->OnPlayButtonClick();
    });
    view->playButton->gameObject().SetActive(false);
    return view;
}

}  // namespace Content
