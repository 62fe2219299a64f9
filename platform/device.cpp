#include "platform/device.h"

namespace Platform {
namespace {
Device* g_default = nullptr;
}
Device* Device::Default() { return g_default; }
void Device::SetDefault(Device* device) { g_default = device; }
}  // namespace Platform
