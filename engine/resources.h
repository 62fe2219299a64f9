#pragma once
// Templates (object trees made by a builder) and text assets, registered by resource path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

struct Template {
    std::string name;
    bool active = true;  // the root's own active flag after instantiation
    // Fills a fresh, inactive root (components, children); hooks run when the root is activated.
    std::function<void(GameObject& root)> build;
};

struct AsyncOperation {
    bool isDone = false;
};

struct TemplateRequest : AsyncOperation {
    std::string path;
    const Template* result = nullptr;  // null when no template is registered under the path
};

class Resources {
public:
    // Registers (or replaces) a template. Paths use "/" and no leading slash, e.g. "Prefabs/System/Balance".
    const Template* Register(std::string path, Template t);
    const Template* Find(std::string_view path) const;
    // The request completes at the beginning of the next frame.
    std::shared_ptr<TemplateRequest> LoadAsync(std::string path);
    std::shared_ptr<AsyncOperation> UnloadUnusedAsync();

    // Text assets: registered ones first, then files under the asset root. Paths that climb out of the
    // root or are absolute are refused.
    void SetAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    void RegisterText(std::string path, std::string text);
    std::optional<std::string> LoadText(std::string_view path) const;

    // Completes the requests of the previous frame; called by the world.
    void Update();

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::vector<std::shared_ptr<TemplateRequest>> loads_;
    std::vector<std::shared_ptr<AsyncOperation>> unloads_;
    std::filesystem::path assetRoot_;
};

// Whether a relative resource path stays inside its root (no "..", not absolute, no NUL).
bool IsSafeRelativePath(std::string_view path);

}  // namespace Engine
