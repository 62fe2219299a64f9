/*
 * Paints a player record onto whatever images and labels the template supplied, then keeps the
 * social picture in step with the record. The long Init stores the sets and the record, clears
 * what the previous record left and passes the values to the setters; the short one reuses sets
 * stored earlier, for instance by TakeSets. Update compares the record's social id state with
 * prevLogged and, on a change, shows or hides the picture and asks the cache for it. The answer
 * comes back through SetFacebookAvatar.
 */
#include "game/screens/player_view.h"

#include <algorithm>

#include "engine/game_object.h"
#include "framework/director.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/sprites.h"
#include "game/data/player_data.h"
#include "game/online/facebook_data.h"
#include "game/screens/nickname_text.h"

namespace Velorin {
namespace {
void Show(Engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

void PlayerView::Init(Framework::Sprites* avatarSet, Framework::Sprites* flagSet, Framework::Sprites* offerSet,
                      std::shared_ptr<const Data::PlayerData> data, int32_t level, int32_t rank, bool editableIcon) {
    avatars = avatarSet;
    flags = flagSet;
    offers = offerSet;
    playerData = std::move(data);
    SetSpinner(false);
    // A view can be filled again for another record, so the former picture is dropped first. With
    // prevLogged back at -1 the next Update sees a change and asks the cache again, even when both
    // records have a social id.
    facebookPicture_.reset();
    Show(facebookAvatarImage, false);
    prevLogged = -1;
    // A null record is drawn through a default one, so the setters below need no null checks. It
    // is declared ahead of the reference, which may bind to it.
    const Data::PlayerData empty;
    const Data::PlayerData& record = playerData ? *playerData : empty;
    SetAvatar(record.avatar.value_or(""));
    SetCountry(record.country.value_or(""));
    SetNickname(record.nickname.value_or(""), editableIcon);
    SetLevel(level, rank);
    SetSkin(SkinOf(record));
}

void PlayerView::TakeSets(const Framework::Director& director) {
    avatars = director.Get<Framework::Sprites>("Avatars");
    flags = director.Get<Framework::Sprites>("Flags");
    offers = director.Get<Framework::Sprites>("Offers");
    facebookData = director.Get<FacebookData>("FacebookData");
}

void PlayerView::Init(std::shared_ptr<const Data::PlayerData> data, int32_t level, int32_t rank, bool editableIcon) {
    Init(avatars.Get(), flags.Get(), offers.Get(), std::move(data), level, rank, editableIcon);
}

void PlayerView::SetAvatar(const std::string& avatar) {
    if (!avatarImage) return;
    Framework::Sprites* set = avatars.Get();
    std::shared_ptr<Engine::Sprite> sprite = set && !avatar.empty() ? set->Get(avatar) : nullptr;
    if (!sprite && set) sprite = set->Get("1");
    avatarImage->sprite = sprite;
}

void PlayerView::SetCountry(const std::string& country) {
    if (flagImage) flagImage->sprite = FlagOf(flags.Get(), country);
    if (countryLabel) countryLabel->SetText(NicknameText::ForDisplay(country));
}

void PlayerView::SetNickname(const std::string& nickname, bool editableIcon) {
    if (!nicknameLabel) return;
    nicknameLabel->SetText(NicknameText::ForDisplay(nickname) + (editableIcon ? " <sprite=\"Edit\" index=0>" : ""));
}

void PlayerView::SetLevel(int32_t level, int32_t rank) {
    if (levelLabel) levelLabel->SetText(std::to_string(level));
    // Ranks count from 1 and are clamped: with five sprites, ranks 0 and 1 both use index 0 and
    // rank 9 uses index 4. The list must not be empty, as the upper bound would then be -1, below
    // the lower one.
    if (rankImage && !ranksSprites.empty())
        rankImage->sprite = ranksSprites[std::clamp<int32_t>(rank - 1, 0, static_cast<int32_t>(ranksSprites.size()) - 1)];
}

bool PlayerView::SkinFromRecord() {
    // The answer is kept from the first look because SetSkin writes this same sprite: a second
    // look would find the last record's skin and take it for a picture of the template's own.
    if (skinFromRecord_ < 0)
        skinFromRecord_ = skinImage && (!skinImage->sprite || skinImage->sprite->name == "Empty16x16") ? 1 : 0;
    return skinFromRecord_ == 1;
}

void PlayerView::SetSkin(int32_t skinId) {
    if (!skinImage || !SkinFromRecord()) return;
    Framework::Sprites* set = offers.Get();
    skinImage->sprite = set ? set->Get(std::to_string(skinId)) : nullptr;
}

void PlayerView::SetFacebook(bool logged) {
    // A record with a social id but no picture yet keeps the social image hidden.
    Show(facebookAvatarImage, logged && facebookPicture_);
    if (!logged) facebookPicture_.reset();
}

void PlayerView::SetFacebookAvatar(std::shared_ptr<Engine::Sprite> picture) {
    // Stored before SetFacebook runs, since that shows the image only when a picture is held.
    facebookPicture_ = std::move(picture);
    if (facebookAvatarImage) facebookAvatarImage->sprite = facebookPicture_;
    SetFacebook(IsLogged());
}

void PlayerView::SetSpinner(bool loading) {
    if (avatarSpinnerGo) avatarSpinnerGo->SetActive(loading);
}

bool PlayerView::IsLogged() const { return playerData && playerData->facebook && !playerData->facebook->empty(); }

void PlayerView::Update() {
    int logged = IsLogged() ? 1 : 0;
    FacebookData* cache = facebookData.Get();
    if (logged == 1 && cache) SetSpinner(cache->IsLoading(*playerData->facebook));
    if (logged == prevLogged) return;
    // Set before the request, so a picture that never arrives is not asked for again on every
    // frame.
    prevLogged = logged;
    SetFacebook(logged == 1);
    if (logged == 1 && cache)
        cache->GetAvatar(*playerData->facebook, playerData->facebookToken.value_or(""),
                         [self = Engine::Handle<PlayerView>(this), id = *playerData->facebook](const FacebookData::Picture& picture) {
                             // Only for the record it was asked for.
                             if (self && self->IsLogged() && *self->playerData->facebook == id)
                                 self->SetFacebookAvatar(std::const_pointer_cast<Engine::Sprite>(picture));
                         });
}

std::shared_ptr<Engine::Sprite> PlayerView::FlagOf(const Framework::Sprites* set, const std::string& country) {
    if (!set) return nullptr;
    std::shared_ptr<Engine::Sprite> flag = country.empty() ? nullptr : set->Get(country);
    return flag ? flag : set->Get("Unknown");
}

int32_t PlayerView::SkinOf(const Data::PlayerData& data) {
    int32_t skin = kDefaultSkin;
    // Each code unit of the string is an offer number, and later ones override earlier ones: units
    // 5, 23, 30, 7 give 30, while 3, 12 leave the default 21.
    if (data.equiped)
        for (char16_t unit : *data.equiped)
            if (unit > 20) skin = unit;
    return skin;
}

}  // namespace Velorin
