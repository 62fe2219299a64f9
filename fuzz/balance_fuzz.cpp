// Balance parsing: any text either reads as a tree or is refused; a tree writes out and reads back to the
// same text, so does its pretty form, and its level arithmetic ends and agrees with itself.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "framework/json_serializing.h"
#include "game/data/balance_data.h"
#include "game/progress/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto pretty = Framework::JsonSerializing::Pretty(text);
    if (pretty.has_value() != Framework::JsonSerializing::IsJson(text)) std::abort();
    Velorin::Data::BalanceData tree;
    std::string error;
    if (!Velorin::Data::FromJson(text, tree, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string written = Velorin::Data::ToJson(tree);
    Velorin::Data::BalanceData again, fromPretty;
    if (!Velorin::Data::FromJson(written, again, error) || Velorin::Data::ToJson(again) != written) std::abort();
    if (!pretty || !Velorin::Data::FromJson(*pretty, fromPretty, error) || Velorin::Data::ToJson(fromPretty) != written)
        std::abort();

    if (!tree.levelUp) return 0;
    const auto& up = *tree.levelUp;
    int64_t previous = -1;
    for (int32_t level = 1; level <= 60; ++level) {
        int64_t start = Velorin::Levels::GetPlasmaForLevel(up, level);
        if (start < previous) std::abort();  // starts never go down, even where they saturate
        if (start > previous && start < std::numeric_limits<int64_t>::max() &&
            Velorin::Levels::GetLevel(up, start) != level) std::abort();
        if (Velorin::Levels::GetDeltaForLevel(up, level) < 1) std::abort();
        previous = start;
    }
    (void)Velorin::Levels::GetRank(up, Velorin::Levels::GetLevel(up, up.delta));
    return 0;
}
