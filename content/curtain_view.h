#pragma once
// The start screen's curtain, drawn with the engine's UI and pictures made by code: deep space with
// drifting star layers, the title with its logo animation and sparkles, social badges, the spinner, a
// tip, the play button and the bars that sweep in and out over restarts.
namespace Framework {
class Curtain;
}

namespace Content {

// Builds the curtain's picture under its object and wires its references; call before the curtain's
// object is first active.
void BuildCurtainView(Framework::Curtain& curtain);

}  // namespace Content
