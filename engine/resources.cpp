/*
 * Holds templates and texts by path and completes asynchronous requests. LoadAsync and
 * UnloadUnusedAsync only queue an operation shared with the caller; Update finishes it. The
 * template lookup happens in Update, so one registered after the request but before that call is
 * still found.
 */
#include "engine/resources.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace Engine {

const Template* Resources::Register(std::string path, Template t) {
    auto& slot = templates_[std::move(path)];
    // Replacing destroys the previous template, so pointers to it from Register, Find or a
    // finished request end here. Pointers to templates under other paths stay valid.
    slot = std::make_unique<Template>(std::move(t));
    return slot.get();
}

const Template* Resources::Find(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::shared_ptr<TemplateRequest> Resources::LoadAsync(std::string path) {
    auto request = std::make_shared<TemplateRequest>();
    request->path = std::move(path);
    loads_.push_back(request);
    return request;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAsync() {
    auto op = std::make_shared<AsyncOperation>();
    unloads_.push_back(op);
    return op;
}

void Resources::Update() {
    for (auto& r : loads_) {
        r->result = Find(r->path);
        r->isDone = true;
    }
    loads_.clear();
    for (auto& op : unloads_) op->isDone = true;
    unloads_.clear();
}

void Resources::RegisterText(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    // Windows also separates folders by backslashes, which the split below does not look for.
    if (path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Whole segments are compared: "a/../b" is refused, while "a..b/c" passes.
        if (path.substr(start, end - start) == "..") return false;
        // After the last segment this is size() + 1, which ends the loop.
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    if (assetRoot_.empty()) return std::nullopt;
    if (!IsSafeRelativePath(path)) {
        Log::Error("[Resources] Refused asset path: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(assetRoot_ / std::filesystem::path(std::string(path)), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return text.str();
}

}  // namespace Engine
