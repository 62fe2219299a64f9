#pragma once
// What the database clients of this folder share about their value trees: paths as keys, and the rule
// that nulls and empty objects do not exist in a tree.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Platform {

// "a//b/" -> {"a", "b"}; none for the root.
std::vector<std::string> PathKeys(const std::string& path);
// Removes the nulls and empty objects below node, deepest first.
void PruneEmpty(nlohmann::json& node);

}  // namespace Platform
