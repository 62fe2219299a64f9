#include "engine/render/drawing_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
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
    NullRenderer unseen(size);
    Renderer& device = copy || framesShown ? renderer_ : unseen;

    std::vector<Camera*> cameras;
    std::vector<RenderComponent*> renderers;
    for (Transform* root : world_.roots()) {
        for (Camera* c : root->gameObject().GetComponentsInChildren<Camera>())
            if (c->isActiveAndEnabled()) cameras.push_back(c);
        for (RenderComponent* r : root->gameObject().GetComponentsInChildren<RenderComponent>()) {
            r->SetVisible(false);
            if (r->isActiveAndEnabled()) renderers.push_back(r);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    device.Clear(cameras.empty() ? clearColor : cameras.front()->backgroundColor);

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
        std::stable_sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
            if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
            return a.distance > b.distance;
        });
        RenderContext ctx{*camera, list_, &variants_};
        for (const Entry& e : visible) e.r->Draw(ctx);
        drawn_ += static_cast<int>(visible.size());
        list_.Flush(device);
    }
    for (RenderPass* pass : passes_) {
        pass->Render(list_, variants_, size);
        list_.Flush(device);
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
