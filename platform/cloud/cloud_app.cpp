#include "platform/cloud/cloud_app.h"

namespace Platform {
namespace {
CloudApp* g_default = nullptr;
}
CloudApp* CloudApp::Default() { return g_default; }
void CloudApp::SetDefault(CloudApp* app) { g_default = app; }
}  // namespace Platform
