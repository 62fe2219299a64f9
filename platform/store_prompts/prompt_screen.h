#pragma once
// A store dialog over the game: a title, a message, an optional row of five stars to rate with, and
// buttons. The Back key answers with the button that declines.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace Engine {
class RectTransform;
class Image;
}  // namespace Engine

namespace Platform {

class PromptScreen : public Engine::Component {
public:
    struct Look {
        std::string title;
        std::string message;
        bool stars = false;
        std::vector<std::string> buttons;  // left to right; the last one is the one that goes on
        int declineButton = 0;             // what the Back key presses
        int needsStars = -1;               // a button that waits for a rating; -1: none
    };

    // Builds the dialog as a top-level object; answered(button, stars) is called once, then it goes.
    static PromptScreen* Open(Engine::World& world, const std::string& name, Look look,
                              std::function<void(int button, int stars)> answered);

    Engine::RectTransform* button(int index) const { return buttons_.at(index); }
    Engine::RectTransform* star(int index) const { return stars_.at(index); }
    int rating() const { return rating_; }
    void Rate(int stars);
    void Press(int button);

protected:
    void Update() override;
    // Taken away unanswered (the game's teardown), it counts as declined.
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    Look look_;
    std::function<void(int, int)> answered_;
    int rating_ = 0;
    bool answeredOnce_ = false;
    // Parts of the dialog's own tree.
    std::vector<Engine::RectTransform*> buttons_, stars_;
};

}  // namespace Platform
