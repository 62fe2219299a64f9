/*
 * The three lookups differ only in the roots they search and the filter that accepts an object.
 * They hand both to Best, which walks the active objects, has Judge rank each accepted one and
 * keeps the highest rank with its screen point. Judge takes the UI route for an object with a
 * RectTransform and the camera route for the others. When nothing can be tapped, the note holds
 * the reason for the first accepted object that was refused.
 */
#include "app/tap_target.h"

#include <functional>
#include <vector>

#include "engine/format.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"

namespace App {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// Better targets rank higher.
enum class Rank { None, WorldObject, Element, Button };

// Whether the object is a button, and whether it takes taps now.
bool IsButton(const GameObject& go, bool& interactable) {
    // An object carrying both components is judged by its Framework::Button alone. The out value
    // is written only when the result is true.
    if (auto* b = go.GetComponent<Framework::Button>()) {
        interactable = b->isActiveAndEnabled() && b->Interactable();
        return true;
    }
    if (auto* p = go.GetComponent<Engine::Pressable>()) {
        interactable = p->isActiveAndEnabled() && p->IsInteractable();
        return true;
    }
    return false;
}

// What the canvas groups from the object up leave of its opacity.
float GroupAlpha(const GameObject& go) {
    float alpha = 1;
    for (const Engine::Transform* t = &go.transform(); t; t = t->parent())
        for (Engine::CanvasGroup* g : t->gameObject().GetComponents<Engine::CanvasGroup>()) {
            // A disabled group counts for nothing: neither its alpha nor its ignoreParentGroups is
            // used.
            if (!g->enabled()) continue;
            alpha *= g->alpha;
            // The walk ends here, leaving out everything above. Two nested groups at 0.5 give
            // 0.25, but 0.5 if the lower one ignores its parents.
            if (g->ignoreParentGroups) return alpha;
        }
    return alpha;
}

bool OnScreen(Engine::World& world, Vector2 p) {
    const Engine::Screen& s = world.screen();
    // The upper bounds are exclusive: on a screen 1920 pixels wide, x = 1919.5 is on it and x =
    // 1920 is not.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(s.width) && p.y < static_cast<float>(s.height);
}

bool WithinSubtree(const GameObject* node, const GameObject& root) {
    // The root counts as part of its own subtree, and a null node is in none.
    for (const Engine::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// How good a target the object is and where to tap it; None with the reason in note.
Rank Judge(Engine::World& world, GameObject& go, Vector2& point, std::string& note) {
    const std::string name = Engine::Quoted(go.name());
    // A RectTransform settles the route: a UI element refused below is never tried again as a
    // world object.
    if (auto* rt = go.GetComponent<Engine::RectTransform>()) {
        point = Engine::ScreenPointOf(*rt);
        if (!OnScreen(world, point)) {
            note = name + " is off the screen";
            return Rank::None;
        }
        Engine::EventSystem* events = Engine::EventSystem::Of(world);
        if (!events) {
            note = "nothing takes pointers in this game";
            return Rank::None;
        }
        std::vector<Engine::RaycastResult> hits = events->RaycastAll(point);
        // Only the first hit matters, as it is taken for the topmost. An empty list and a handle
        // whose object is gone both end as null here.
        GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
        if (!top) {
            note = name + " takes no pointer at its centre";
            return Rank::None;
        }
        // A hit on a child is fine, such as the label on a button. A hit on a parent is not: a
        // label asked for by name is reported as covered when the pointer lands on the button
        // round it.
        if (!WithinSubtree(top, go)) {
            note = name + " is covered by " + Engine::Quoted(top->name());
            return Rank::None;
        }
        // Alphas multiply up the tree, so groups at 0.1 and 0.05 leave 0.005 and the element is
        // refused although neither group is at zero.
        if (GroupAlpha(go) < 0.01f) {
            note = name + " cannot be seen (faded out)";
            return Rank::None;
        }
        bool interactable = true;
        if (!IsButton(go, interactable)) return Rank::Element;
        if (interactable) return Rank::Button;
        note = name + " is not interactable";
        return Rank::None;
    }
    Engine::Camera* camera = Engine::Camera::Main(world);
    if (!camera) {
        note = "no camera shows " + name;
        return Rank::None;
    }
    Engine::Vector3 seen = camera->WorldToScreenPoint(go.transform().position());
    point = seen.xy();
    // The depth has to be checked as well, because a point behind the camera can still project to
    // x and y inside the screen.
    if (seen.z <= 0 || !OnScreen(world, point)) {
        note = name + " is out of the camera's view";
        return Rank::None;
    }
    return Rank::WorldObject;
}

void VisitActive(GameObject& go, const std::function<void(GameObject&)>& f) {
    if (!go.activeInHierarchy()) return;
    f(go);
    // Judging lays out and raycasts, which leaves the tree as it is.
    for (Engine::Transform* child : go.transform().children()) VisitActive(child->gameObject(), f);
}

// The best of the objects the filter accepts below the roots, in hierarchy order among equals.
std::optional<TapTarget> Best(Engine::World& world, const std::vector<GameObject*>& roots,
                              const std::function<bool(GameObject&)>& accept, std::string& note) {
    // The caller's string may hold an older reason, and the empty note is what marks that no
    // refusal has been recorded yet.
    note.clear();
    Rank best = Rank::None;
    TapTarget target;
    for (GameObject* root : roots)
        VisitActive(*root, [&](GameObject& go) {
            if (!accept(go)) return;
            Vector2 point;
            std::string why;
            Rank rank = Judge(world, go, point, why);
            // Strictly greater, so the first of two equal buttons stays, while a button found
            // later still replaces a plain element found earlier.
            if (rank > best) {
                best = rank;
                target.screen = point;
            } else if (rank == Rank::None && note.empty()) {
                note = why;
            }
        });
    if (best == Rank::None) return std::nullopt;
    // An object refused before or after the chosen one may have left its reason, which must not
    // accompany a result.
    note.clear();
    return target;
}

std::vector<GameObject*> Roots(Engine::World& world) {
    std::vector<GameObject*> roots;
    for (Engine::Transform* root : world.roots()) roots.push_back(&root->gameObject());
    return roots;
}

// The text as shown: tags and sprites left out, runs of spaces and line breaks as one space.
std::string Shown(std::string_view text, bool richText) {
    std::string shown;
    bool space = false;
    for (const Engine::TextElement& e : Engine::ParseRichText(text, Engine::Color::White(), 1, richText)) {
        if (e.kind == Engine::TextElement::Kind::Sprite) continue;
        bool blank = e.kind == Engine::TextElement::Kind::LineBreak || e.codepoint == ' ' || e.codepoint == '\t' ||
                     e.codepoint == '\n';
        if (blank) {
            // A blank is only remembered here and written before the next visible character. That
            // drops blanks at both ends: "  Play \n now " becomes "Play now".
            space = !shown.empty();
            continue;
        }
        if (space) shown += ' ';
        space = false;
        Engine::AppendUtf8(shown, e.codepoint);
    }
    return shown;
}

// The button a label belongs to: the nearest one above it (a popup's form may be a button round others).
const GameObject* OwningButton(const GameObject& label) {
    // The walk starts at the label's own object, so a label sitting on the button itself belongs
    // to it. Disabled buttons count as owners too.
    for (const Engine::Transform* t = &label.transform(); t; t = t->parent()) {
        bool interactable = false;
        if (IsButton(t->gameObject(), interactable)) return &t->gameObject();
    }
    return nullptr;
}

bool ShowsText(const GameObject& button, const std::string& text) {
    // Without the owner test, a form that is a button round an "OK" button would also match "OK",
    // and being higher in the tree it would be found first.
    for (Engine::Label* label : button.GetComponentsInChildren<Engine::Label>())
        if (label->isActiveAndEnabled() && OwningButton(label->gameObject()) == &button &&
            Shown(label->text, label->richText) == text)
            return true;
    return false;
}

}  // namespace

std::optional<TapTarget> FindTapTargetByName(Engine::World& world, std::string_view name, std::string& note) {
    return Best(world, Roots(world), [&](GameObject& go) { return go.name() == name; }, note);
}

std::optional<TapTarget> FindTapTargetIn(Engine::GameObject& root, std::string_view name, std::string& note) {
    return Best(root.world(), {&root}, [&](GameObject& go) { return go.name() == name; }, note);
}

std::optional<TapTarget> FindTapTargetByText(Engine::World& world, std::string_view text, std::string& note) {
    // The wanted text gets the same blank handling as the labels but no tag parsing, so a tag
    // typed in it is compared as plain characters.
    const std::string wanted = Shown(text, false);
    return Best(
        world, Roots(world),
        [&](GameObject& go) {
            bool interactable = false;
            // The interactable flag is ignored on purpose of the note: a button that takes no taps
            // is still accepted, so that Judge can say why it was refused.
            return IsButton(go, interactable) && ShowsText(go, wanted);
        },
        note);
}

}  // namespace App
