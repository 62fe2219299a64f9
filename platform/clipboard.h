#pragma once
// The system clipboard: the settings screen copies the player id onto it.
#include <string>

namespace Engine {
class World;
}

namespace Platform {

class Clipboard {
public:
    // The one the application registered on the world, or null.
    static Clipboard* Of(const Engine::World& world);

    virtual ~Clipboard() = default;
    // False (with a log line) when the system refused the text.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

// A clipboard of this process alone, for a game without a display.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string GetText() const override { return text_; }

private:
    std::string text_;
};

}  // namespace Platform
