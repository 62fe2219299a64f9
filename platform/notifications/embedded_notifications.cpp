/*
 * Keeps channels and scheduled notifications in memory, writes both to one JSON file after each
 * change, and shows what is due through a presenter. The constructor loads the file and only then
 * joins the world's systems, so BeginFrame works on a finished schedule. SendNotification turns
 * local time into seconds, and from then on fireAt alone decides when a notification fires;
 * fireTime is kept for reading and logs. BeginFrame takes due entries out, saves, and looks up
 * each channel as it shows them. Loading accepts the records of the whole file or none of them.
 */
#include "platform/notifications/embedded_notifications.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/format.h"
#include "engine/log.h"

namespace Platform {
namespace {

using Engine::Quoted;
using nlohmann::json;

// Position equals enum value: ChannelToJson indexes these arrays with the enum and Load casts the
// index back, so their order must follow Importance and LockScreenVisibility. "default" is index
// 3, as is Importance::Default.
const char* const kImportance[] = {"none", "min", "low", "default", "high"};
const char* const kVisibility[] = {"secret", "private", "public"};

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", kImportance[static_cast<int>(c.importance)]},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"canBypassDnd", c.canBypassDnd},
            {"lockScreenVisibility", kVisibility[static_cast<int>(c.lockScreenVisibility)]}};
}

json ScheduledToJson(const ScheduledNotification& s) {
    const LocalNotification& n = s.notification;
    return {{"id", s.id},         {"channel", s.channel},         {"title", n.title},
            {"text", n.text},     {"smallIcon", n.smallIcon},     {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.ToString()}, {"fireAt", s.fireAt}};
}

// Reads the fields a record must have; false when one is missing or of the wrong type.
struct Reader {
    const json& j;
    // ok only ever goes from true to false, so a caller can read all fields and test it once;
    // after a failure each getter returns an empty or zero value without searching j.
    bool ok = j.is_object();
    std::string Text(const char* key) {
        auto it = ok ? j.find(key) : j.end();
        if (!ok || it == j.end() || !it->is_string()) return ok = false, std::string();
        return it->get<std::string>();
    }
    int64_t Integer(const char* key) {
        auto it = ok ? j.find(key) : j.end();
        if (!ok || it == j.end() || !it->is_number_integer()) return ok = false, 0;
        return it->get<int64_t>();
    }
    bool Flag(const char* key) {
        auto it = ok ? j.find(key) : j.end();
        if (!ok || it == j.end() || !it->is_boolean()) return ok = false, false;
        return it->get<bool>();
    }
};

std::optional<LocalDateTime> ParseLocal(const std::string& text) {
    LocalDateTime t;
    char tail;
    // Six fields must match and nothing may follow: "2024-05-01 21:00:00" gives 6, while
    // "2024-05-01 21:00:00x" also fills tail and gives 7, which is refused. Ranges are not checked
    // here.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    return t;
}

}  // namespace

// A null presenter, as CreateDesktopPresenter returns without a desktop service, is replaced by a
// LogPresenter, so the other methods use presenter_ without a test.
EmbeddedNotifications::EmbeddedNotifications(Engine::World& world, DeviceClock& clock,
                                             std::unique_ptr<NotificationPresenter> presenter, std::filesystem::path folder)
    : clock_(clock),
      presenter_(presenter ? std::move(presenter) : std::make_unique<LogPresenter>()),
      file_(folder / kScheduleFile, "[Notifications]", kMaxFileBytes) {
    Load();
    world.AddSystem(this);
}

void EmbeddedNotifications::Load() {
    json doc;
    if (file_.Read(doc) != DataFile::Found::Json) return;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    bool good = doc.is_object() && doc.value("format", json()) == json(1) && doc.value("channels", json()).is_array() &&
                doc.value("scheduled", json()).is_array() && doc.value("nextId", json()).is_number_integer();
    // With good false this loop and the next run over an empty array, so doc is indexed only after
    // its shape was checked.
    for (const json& c : good ? doc["channels"] : json::array()) {
        Reader r{c};
        NotificationChannel channel{r.Text("id"), r.Text("name"), r.Text("description")};
        int importance = IndexOf(kImportance, r.Text("importance"));
        int visibility = IndexOf(kVisibility, r.Text("lockScreenVisibility"));
        channel.canShowBadge = r.Flag("canShowBadge");
        channel.enableLights = r.Flag("enableLights");
        channel.enableVibration = r.Flag("enableVibration");
        channel.canBypassDnd = r.Flag("canBypassDnd");
        if (!r.ok || importance < 0 || visibility < 0) good = false;
        // max keeps the cast in range when IndexOf gave -1; that channel is dropped anyway because
        // good is now false.
        channel.importance = static_cast<Importance>(std::max(importance, 0));
        channel.lockScreenVisibility = static_cast<LockScreenVisibility>(std::max(visibility, 0));
        channels.push_back(channel);
    }
    for (const json& s : good ? doc["scheduled"] : json::array()) {
        Reader r{s};
        ScheduledNotification n{static_cast<int>(r.Integer("id")), r.Text("channel"),
                                {r.Text("title"), r.Text("text"), r.Text("smallIcon"), r.Text("largeIcon"), {}},
                                r.Integer("fireAt")};
        auto local = ParseLocal(r.Text("fireTime"));
        if (!r.ok || !local) good = false;
        n.notification.fireTime = local.value_or(LocalDateTime{});
        scheduled.push_back(n);
    }
    if (!good) {
        file_.KeepAside("it is not a schedule of notifications");
        return;
    }
    channels_ = std::move(channels);
    // Clamped to 1..1073741824, so ids start positive, do not meet the -1 of a failed
    // SendNotification, and have room to grow before int overflows.
    nextId_ = static_cast<int>(std::clamp<int64_t>(doc["nextId"].get<int64_t>(), 1, 1 << 30));
    int64_t now = clock_.NowSeconds();
    for (ScheduledNotification& s : scheduled) {
        if (s.fireAt > now) {
            scheduled_.push_back(std::move(s));
            continue;
        }
        Engine::Log::Info("[Notifications] " + Quoted(s.notification.title) + " was due at " +
                          s.notification.fireTime.ToString() + " while the game was not running: not shown late");
    }
    // scheduled still counts the moved-out entries, so the sizes differ exactly when something
    // overdue was dropped: 3 read and 2 kept means the file is rewritten.
    if (scheduled_.size() != scheduled.size()) Save();
}

void EmbeddedNotifications::Save() {
    json channels = json::array(), scheduled = json::array();
    for (const NotificationChannel& c : channels_) channels.push_back(ChannelToJson(c));
    for (const ScheduledNotification& s : scheduled_) scheduled.push_back(ScheduledToJson(s));
    file_.Write({{"format", 1}, {"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}});
}

const NotificationChannel* EmbeddedNotifications::Channel(const std::string& id) const {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == id; });
    return it == channels_.end() ? nullptr : &*it;
}

void EmbeddedNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Notifications refer to a channel by id, so replacing it keeps those already scheduled.
    // Pointers from Channel do not survive this.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
    Save();
}

int EmbeddedNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    if (!Channel(channelId)) {
        Engine::Log::Error("[Notifications] No channel " + Quoted(channelId) + ": " + Quoted(notification.title) +
                           " is not scheduled");
        return -1;
    }
    // A time already past is accepted: the next BeginFrame finds fireAt <= now and takes it as
    // due.
    int64_t at = clock_.FromLocal(notification.fireTime);
    ScheduledNotification s{nextId_++, channelId, notification, at};
    s.notification.fireTime = clock_.ToLocal(at);  // as the clock reads it, rolled over
    scheduled_.push_back(s);
    Save();
    Engine::Log::Info("[Notifications] " + Quoted(notification.title) + " scheduled for " +
                      s.notification.fireTime.ToString());
    return s.id;
}

void EmbeddedNotifications::CancelAllNotifications() {
    // Cancelling leaves nextId_ alone, so a cancelled id is not handed out again.
    scheduled_.clear();
    presenter_->CloseAll();
    Save();
}

void EmbeddedNotifications::BeginFrame() {
    if (scheduled_.empty()) return;
    int64_t now = clock_.NowSeconds();
    std::vector<ScheduledNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->fireAt <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // Saved before the loop, so an entry already shown is out of the schedule even if the game
    // stops midway.
    Save();
    for (const ScheduledNotification& s : due) {
        // Looked up now, not when it was scheduled, so a channel registered again with
        // Importance::None silences what was waiting on it.
        const NotificationChannel* channel = Channel(s.channel);
        if (!channel || channel->importance == Importance::None) {
            Engine::Log::Info("[Notifications] " + Quoted(s.notification.title) + " is not shown: its channel " +
                              Quoted(s.channel) + (channel ? " shows nothing" : " is gone"));
            continue;
        }
        // The result is not used: an entry that could not be shown has already left the schedule
        // and is not tried again.
        presenter_->Show(*channel, s.notification);
    }
}

bool LogPresenter::Show(const NotificationChannel& channel, const LocalNotification& notification) {
    Engine::Log::Info("[Notifications] " + Quoted(notification.title) + " on " + Quoted(channel.id) + ": " +
                      notification.text);
    return true;
}

}  // namespace Platform
