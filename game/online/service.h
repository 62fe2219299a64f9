#pragma once
// Maintenance of the online side, for the people who run it: each operation calls one "service_"
// function of the backend (or "deletePlayer") and logs the answer. The backend takes them from the
// maintainer only (the maintainer key as the bearer token); the game itself never calls them.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace Velorin {

class Balance;

class Service : public Engine::Component {
public:
    Engine::Handle<Balance> balance;  // the season (cloudFairIndex); none: season 0
    // Raised after each answer was logged: the function's name and whether it succeeded.
    Engine::Event<const std::string&, bool> Answered;

    void MakeCupsRating();
    void CorrectPlayersCups();
    void DeleteCorruptedRecords();
    void Normalize();
    void GetPlayersNum();
    void GetPlayersWithUndefined(const std::string& field);
    void SendMessage(const std::string& pid);
    void DeleteSpecificPlayer(const std::string& pid);

    // The operations by the name of their function, for the tools: false when there is none of that
    // name (or it needs an argument and got none).
    bool Run(const std::string& function, const std::string& argument);

private:
    void Call(const std::string& function, const std::string& dataJson,
              std::function<void(const std::string& result)> onData = {});
    // "[Cloud] '<name>' cancelled / faulted / completed"; true when completed.
    static bool LogResponse(bool cancelled, bool faulted, const std::string& functionName);
    int32_t CloudFairIndex() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velorin
