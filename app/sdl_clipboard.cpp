/*
 * Copies and fetches text through SDL's clipboard; a failed copy is logged.
 */
#include "app/sdl_clipboard.h"

#include <SDL.h>

#include "engine/log.h"

namespace App {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Engine::Log::Error(std::string("[Clipboard] The text was not copied: ") + SDL_GetError());
    return false;
}

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocated this text, so SDL must free it, after the copy above.
    SDL_free(text);
    return out;
}

}  // namespace App
