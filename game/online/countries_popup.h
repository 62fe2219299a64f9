#pragma once
// The country boards of a season, read through the popup's CloudFiller and listed by their number of
// players, largest first; the current country's row is selected and centred (listed with no players when
// its board is still empty). Choosing another row sets SelectedCountry and closes with Agree; the
// current one closes with Close.
#include <cstdint>
#include <string>

#include "engine/handle.h"
#include "game/online/fillable.h"
#include "game/popup.h"

namespace Framework {
class Items;
class ScrollRoller;
class Sprites;
}  // namespace Framework

namespace Velorin {

class CloudFiller;

class CountriesPopup : public Popup, public ICloudFillable {
public:
    // Template data, in the popup's own tree.
    CloudFiller* filler = nullptr;
    Framework::Items* items = nullptr;  // of CountryItem rows
    Framework::ScrollRoller* scrollRoller = nullptr;

    std::string country;  // the board shown by the ratings
    int32_t cloudFairIndex = 0;
    std::string SelectedCountry;

    void Init(const std::string& current, int32_t season);
    void Fill(const std::string& data) override;
    void OnCountryItemClick(const std::string& name);

    void InjectDependencies() override;

private:
    Engine::Handle<Framework::Sprites> flags_;
};

}  // namespace Velorin
