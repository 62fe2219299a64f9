/*
 * Turns the world's cameras and renderers into device calls once a frame: it culls per camera,
 * sorts what is visible, fills reduced-resolution layers, then clears the output and draws the
 * views followed by the passes. All geometry goes through one shared draw list, which has to be
 * flushed before the device's target changes or a layer is placed. When a frame is neither shown
 * nor copied, no geometry is made and each pass gets only its Unseen call.
 */
#include "engine/render/drawing_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/screen.h"

namespace Engine {

DrawingSystem::DrawingSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}
DrawingSystem::~DrawingSystem() = default;

void DrawingSystem::Draw() {
    // Stored before culling, because a camera without its own pixel size takes its aspect from the
    // world's screen.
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
        // Reset before the camera loop, so a renderer ends up visible when at least one camera
        // sees it.
        r->SetVisible(false);
        renderers.push_back(r);
    }
    // Stable, so cameras of equal depth keep their order in the live list from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    drawn_ = 0;
    views_.resize(cameras.size());
    for (size_t k = 0; k < cameras.size(); ++k) {
        Camera* camera = cameras[k];
        float camZ = camera->transform().position().z;
        std::vector<Entry>& visible = views_[k];
        visible.clear();
        for (RenderComponent* r : renderers) {
            Bounds b = r->bounds();
            if (!camera->IsVisible(b)) continue;
            r->SetVisible(true);
            visible.push_back({r, b.center.z - camZ, -1});
        }
        // A renderer seen by two cameras counts twice.
        drawn_ += static_cast<int>(visible.size());
        if (!seen) continue;
        // With equal sorting order, distance 5 draws before distance 3, so nearer ones blend over
        // farther ones; a higher sorting order comes later at any distance.
        std::stable_sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
            if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
            return a.distance > b.distance;
        });
    }
    if (seen) {
        FillLayers(cameras);
        renderer_.Clear(cameras.empty() ? clearColor : cameras.front()->backgroundColor);
        for (size_t k = 0; k < cameras.size(); ++k) {
            RenderContext ctx{*cameras[k], list_, &variants_};
            for (const Entry& e : views_[k]) {
                if (e.layer < 0) {
                    e.r->Draw(ctx);
                } else if (&e == &views_[k].front() || (&e - 1)->layer != e.layer) {
                    // What was collected so far must reach the device first, or the layer would
                    // land beneath renderers sorted before it. The run's other entries share the
                    // layer and add nothing.
                    list_.Flush(renderer_);
                    renderer_.AddLayer(e.layer, e.r->CoversOutput());
                }
            }
            list_.Flush(renderer_);
        }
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
        // The bitmap is reused while the size holds, so a pointer from lastCapture shows newer
        // pixels after the next copy and is invalid after a resize.
        if (!lastCapture_ || lastCapture_->width() != size.width || lastCapture_->height() != size.height)
            lastCapture_ = std::make_unique<Bitmap>(size.width, size.height);
        captured_ = renderer_.ReadPixels(*lastCapture_);
    }
}

// Each run of neighbours in a camera's order that share a divisor above 1 is drawn into a layer of its
// own, before the frame is begun; a device without layers has them drawn in the frame instead.
void DrawingSystem::FillLayers(const std::vector<Camera*>& cameras) {
    // Counts on across cameras, so each layer of the frame has its own index.
    int layers = 0;
    for (size_t k = 0; k < cameras.size(); ++k) {
        std::vector<Entry>& visible = views_[k];
        RenderContext ctx{*cameras[k], list_, &variants_};
        // Divisors 1, 2, 2, 1, 2 give two layers: joining the last renderer to the earlier pair
        // would move it beneath the full-resolution one between them.
        for (size_t i = 0; i < visible.size();) {
            const int divisor = visible[i].r->resolutionDivisor;
            size_t end = i + 1;
            while (end < visible.size() && visible[end].r->resolutionDivisor == divisor) ++end;
            if (divisor > 1 && renderer_.BeginLayer(layers, divisor)) {
                for (size_t j = i; j < end; ++j) {
                    visible[j].r->Draw(ctx);
                    visible[j].layer = layers;
                }
                // Flushed while the layer is still the target; later, the geometry would go into
                // the frame.
                list_.Flush(renderer_);
                renderer_.EndLayer();
                ++layers;
            }
            i = end;
        }
    }
}

void DrawingSystem::EndFrame() {
    Draw();
    renderer_.Present();
}

}  // namespace Engine
