#pragma once
// Reads one path of the realtime database (below the director's database root) for the IAsyncFillable
// on its object or above it: "players/" followed by an id for a row, a pedestal place or a profile.
#include <string>

#include "game/online/filler.h"
#include "platform/cloud/answer.h"
#include "platform/cloud/data_snapshot.h"

namespace Velorin {

class AsyncFiller : public Filler {
public:
    std::string path;

    void Init(std::string path, std::function<bool()> readyFunc, float minDelay);
    // Starts a read of path.
    void GetValueAsync() { StartRequest(); }

protected:
    std::string Tag() const override;
    void Send(uint64_t id) override;
    void Deliver() override;

private:
    void Answered(uint64_t id, const Platform::Answer<Platform::DataSnapshot>& answer);

    Platform::DataSnapshot snapshot_;
};

}  // namespace Velorin
