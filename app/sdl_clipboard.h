#pragma once
// The desktop's clipboard, through SDL's video subsystem (the window must be open).
#include "platform/clipboard.h"

namespace App {

class SdlClipboard : public Platform::Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() const override;
};

}  // namespace App
