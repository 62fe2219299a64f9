#pragma once
// How the board popups set up their CloudFiller: ready once that showing of the popup is presented, and
// at least the balance's rating.delay seconds between the starts of two requests.
namespace Velorin {

class CloudFiller;
class Popup;

void InitBoardFiller(CloudFiller& filler, Popup& popup);

}  // namespace Velorin
