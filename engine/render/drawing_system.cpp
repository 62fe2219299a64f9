#include "engine/render/drawing_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/screen.h"

namespace Engine {

DrawingSystem::DrawingSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}
DrawingSystem::~DrawingSystem() = default;

void DrawingSystem::Draw() {
    ScreenSize size = renderer_.OutputSize();
    world_.screen().width = size.width;
    world_.screen().height = size.height;
    bool copy = capture_ || captureNext_;
    captureNext_ = false;
    // A frame nobody sees (headless, not copied): only what the game reads of it (visibility, the UI's
    // layout) is worked out.
    bool seen = copy || framesShown;

    std::vector<Camera*> cameras;
    std::vector<RenderComponent*> renderers;
    // Disabled renderers were marked unseen as they were disabled.
    for (Component* c : world_.Live(LiveKind::Camera)) cameras.push_back(static_cast<Camera*>(c));
    for (Component* c : world_.Live(LiveKind::Renderer)) {
        auto* r = static_cast<RenderComponent*>(c);
        r->SetVisible(false);
        renderers.push_back(r);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (seen) renderer_.Clear(cameras.empty() ? clearColor : cameras.front()->backgroundColor);

    drawn_ = 0;
    struct Entry {
        RenderComponent* r;
        float distance;
    };
    std::vector<Entry> visible;
    for (Camera* camera : cameras) {
        float camZ = camera->transform().position().z;
        visible.clear();
        for (RenderComponent* r : renderers) {
            Bounds b = r->bounds();
            if (!camera->IsVisible(b)) continue;
            r->SetVisible(true);
            visible.push_back({r, b.center.z - camZ});
        }
        drawn_ += static_cast<int>(visible.size());
        if (!seen) continue;
        std::stable_sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
            if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
            return a.distance > b.distance;
        });
        RenderContext ctx{*camera, list_, &variants_};
        for (const Entry& e : visible) e.r->Draw(ctx);
        list_.Flush(renderer_);
    }
    for (RenderPass* pass : passes_) {
        if (!seen) {
            pass->Unseen(size);
            continue;
        }
        pass->Render(list_, variants_, size);
        list_.Flush(renderer_);
    }
    captured_ = false;
    if (copy) {
        if (!lastCapture_ || lastCapture_->width() != size.width || lastCapture_->height() != size.height)
            lastCapture_ = std::make_unique<Bitmap>(size.width, size.height);
        captured_ = renderer_.ReadPixels(*lastCapture_);
    }
}

void DrawingSystem::EndFrame() {
    Draw();
    renderer_.Present();
}

}  // namespace Engine
