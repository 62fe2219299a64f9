#pragma once
// Keeps a container's children in activation order: a child that becomes active moves to the end, and
// the ribbon behind them is fitted to the visible ones.
#include <cstdint>
#include <map>

#include "engine/component.h"
#include "engine/handle.h"

namespace Framework {
class Ribbon;
}

namespace Velorin {

class OrderedMessages : public Engine::Component {
public:
    Engine::Handle<Framework::Ribbon> ribbon;  // the ribbon that lays out this node's children

protected:
    void Update() override;

private:
    // Child (by handle, so a new object never inherits a destroyed one's entry) -> its active flag when last seen.
    std::map<uint64_t, bool> activities_;
};

}  // namespace Velorin
