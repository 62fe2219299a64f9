#pragma once
// The builders of the monetization popups and rows (monetization_popups.h), one file per kind.
namespace Engine {
class GameObject;
}

namespace Content::Shop {

void BuildShopItemRow(Engine::GameObject& root);
void BuildOfferItemRow(Engine::GameObject& root);
void BuildSkinItemRow(Engine::GameObject& root);
void BuildShopPopup(Engine::GameObject& root);
void BuildSalePopup(Engine::GameObject& root);
void BuildBuyOfferPopup(Engine::GameObject& root);
void BuildWatchAdsPopup(Engine::GameObject& root);
void BuildRatePopup(Engine::GameObject& root);
void BuildUpdatePopup(Engine::GameObject& root);

}  // namespace Content::Shop
