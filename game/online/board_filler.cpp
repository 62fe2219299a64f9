/*
 * Ties a filler's readiness and request spacing to a board popup.
 */
#include "game/online/board_filler.h"

#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/online/cloud_filler.h"
#include "game/popup.h"

namespace Velorin {

void InitBoardFiller(CloudFiller& filler, Popup& popup) {
    auto tree = popup.CurrentBalance();
    // Without a balance or its rating part, the default delay of RatingData applies.
    float delay = tree && tree->rating ? tree->rating->delay : Data::RatingData{}.delay;
    filler.Init(
        [showing = PopupShowing<Popup>(&popup)] {
            // A showing that has ended gives null, so its data never counts as ready.
            Popup* shown = showing.Get();
            return shown && shown->Gear &&
                   shown->Gear->CurrentStage == Framework::PopupGear::Stage::Presented;
        },
        delay);
}

}  // namespace Velorin
