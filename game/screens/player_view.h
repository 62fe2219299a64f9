#pragma once
// Draws any player from a record: avatar (or the social picture), flag and country text, nickname, rank
// and level, and the equipped skin. The parts are template data in the view's own tree; any of them may be
// missing. Nicknames are drawn as NicknameText::ForDisplay makes them, whoever wrote the record.
//
// Lifecycle:
//   1. Init     the sets and the record, every part drawn
//   2. Update   follows the record's social id: once one is set it asks the social pictures' cache
//               ("FacebookData", when given) for the picture, shows the spinner while the cache loads it,
//               and shows the picture in place of the avatar once it is there; a record without one shows
//               the avatar
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/sprite.h"

namespace Engine {
class GameObject;
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Director;
class Sprites;
}  // namespace Framework
namespace Velorin {
namespace Data {
struct PlayerData;
}

class FacebookData;

class PlayerView : public Engine::Component {
public:
    static constexpr int32_t kDefaultSkin = 21;

    // Template data.
    Engine::Image* avatarImage = nullptr;
    Engine::Image* facebookAvatarImage = nullptr;
    Engine::Image* flagImage = nullptr;
    Engine::Label* countryLabel = nullptr;
    Engine::Label* nicknameLabel = nullptr;
    std::vector<std::shared_ptr<Engine::Sprite>> ranksSprites;
    Engine::Image* rankImage = nullptr;
    Engine::Image* skinImage = nullptr;
    Engine::Label* levelLabel = nullptr;
    Engine::GameObject* avatarSpinnerGo = nullptr;

    // The sprite sets "Avatars", "Flags" and "Offers", the social pictures' cache and the record shown.
    Engine::Handle<Framework::Sprites> avatars, flags, offers;
    Engine::Handle<FacebookData> facebookData;
    std::shared_ptr<const Data::PlayerData> playerData;
    int prevLogged = -1;  // whether the record had a social id at the last frame: -1 before the first

    void Init(Framework::Sprites* avatarSet, Framework::Sprites* flagSet, Framework::Sprites* offerSet,
              std::shared_ptr<const Data::PlayerData> data, int32_t level, int32_t rank, bool editableIcon);
    // The sets "Avatars", "Flags" and "Offers" and the "FacebookData" of the director, for the Init below.
    void TakeSets(const Framework::Director& director);
    void Init(std::shared_ptr<const Data::PlayerData> data, int32_t level, int32_t rank, bool editableIcon);
    // The avatar by its number as text ("1" when empty or unknown).
    void SetAvatar(const std::string& avatar);
    // The flag by country code (the generic flag when unknown) and the code as text.
    void SetCountry(const std::string& country);
    // The nickname, with the edit sign after it when editableIcon.
    void SetNickname(const std::string& nickname, bool editableIcon);
    void SetLevel(int32_t level, int32_t rank);
    // The skin's picture from "Offers", unless the template gave the skin image a picture of its own.
    void SetSkin(int32_t skinId);
    // Shows the social picture in place of the avatar while the record has a social id.
    void SetFacebook(bool logged);
    void SetFacebookAvatar(std::shared_ptr<Engine::Sprite> picture);
    void SetSpinner(bool loading);
    // Whether the record shown has a social id.
    bool IsLogged() const;

    // The flag of a country code in a set, or its generic flag.
    static std::shared_ptr<Engine::Sprite> FlagOf(const Framework::Sprites* set, const std::string& country);
    // The skin a record shows: the last equipped offer above 20, else the default one.
    static int32_t SkinOf(const Data::PlayerData& data);

protected:
    void Update() override;

private:
    // Whether the skin image was empty in the template, so that each record draws its own skin.
    bool SkinFromRecord();

    int skinFromRecord_ = -1;  // -1 until the skin image was first looked at
    std::shared_ptr<Engine::Sprite> facebookPicture_;
};

}  // namespace Velorin
