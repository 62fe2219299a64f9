#pragma once
// The owners of fillers: the screen component that carries a filler (on its object or below it) and
// takes the data once it is ready for it.
#include <string>

namespace Platform {
class DataSnapshot;
}

namespace Velorin {

// Filled from one path of the realtime database.
class IAsyncFillable {
public:
    virtual ~IAsyncFillable() = default;
    virtual void Fill(const Platform::DataSnapshot& dataSnapshot) = 0;
};

// Filled with the result data (JSON text) of one callable function.
class ICloudFillable {
public:
    virtual ~ICloudFillable() = default;
    virtual void Fill(const std::string& data) = 0;
};

}  // namespace Velorin
