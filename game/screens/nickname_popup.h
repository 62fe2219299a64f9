#pragma once
// Edits the player's own nickname and leads to the avatars. OK is offered only for a nickname that can be
// confirmed (NicknameText::IsAcceptable); the field never holds what a nickname may not (NicknameText::Clean)
// nor more than NicknameText::kMaxLength characters. The run's screen opens it without a way to close it
// once a generated nickname is still undecided; the result screen opens it with one.
//
// Lifecycle:
//   1. InjectDependencies (first get)  the shared references and the sprite sets
//   2. OnGet   closable, from and to the top; the player's view; the field's earlier text kept, the
//              current nickname filled in; follows the player (each change redrawn and saved)
//   3. Init    closable or not
//   4. Closed  Agree: the nickname set and the player competes; always: the change decided, saved
//   5. OnReturn stops following
#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class InputField;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
}

namespace Velorin {

class PlayerView;

class NicknamePopup : public Popup {
public:
    // --- template data: parts of the popup's own tree ---
    Engine::InputField* nicknameInputField = nullptr;
    Framework::Button* okButton = nullptr;
    Engine::Vector2 okButtonRestPosition;  // read at creation
    Engine::GameObject* cancelButtonGo = nullptr;
    Framework::Button* behindButton = nullptr;
    Engine::Label* loginLabel = nullptr;
    PlayerView* playerView = nullptr;

    bool canClose = true;
    std::string prevInputFieldContent;

    // Gets "Nickname" from the world's "Popups" pool; null when it cannot (said in the log).
    static NicknamePopup* Show(Engine::World& world, bool canClose);

    void Init(bool closable);
    // The field's text from before the last get.
    void RestoreInputFieldContent();
    // To the avatars; this popup comes back, as closable as it was, with its text, when they close.
    void OnAvatarButtonClick();
    // Whether the field holds a nickname that can be confirmed.
    bool CanConfirm() const;

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;

private:
    void Follow(bool on);
    void RefreshView();
    void UpdateOkButton();
    void Field_ValueChanged(const std::string& text);
    void Gear_Closed(bool agreed);
};

}  // namespace Velorin
