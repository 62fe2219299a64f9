/*
 * Finds the notification service registered on a world; callers must expect null.
 */
#include "platform/notifications/notification_service.h"

#include "engine/world.h"

namespace Platform {
NotificationService* NotificationService::Of(const Engine::World& world) { return world.Service<NotificationService>(); }
}  // namespace Platform
