#pragma once
// Build identity and build configurations, read from config/build.json at start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"

class Build : public Engine::Component {
public:
    struct Configuration {
        std::string name;
        std::string editorDatabaseUrl;  // the online database of this configuration
        std::vector<std::string> defines;
    };

    std::string appVersion;
    int32_t buildNumber = 0;
    int64_t updateVersion = 0;
    int64_t balanceIndex = 0;
    std::string currentConfig;
    std::vector<std::string> commonDefines, iosDefines, androidDefines;  // not read at run time
    std::vector<Configuration> configurations;
    // Devices (by name) on which the game starts in development mode.
    std::vector<std::string> developerDeviceNames;
    // "crypto": the key (32 ASCII characters) and iv (16) of the profile file and the shipped balance.
    std::string cryptoKey, cryptoIv;
    // "online": the web client id under which Google sign-in asks for ID tokens; the folder of the
    // development identity that stands in for Google on the desktop (inside the player's data folder when
    // relative; empty: no sign-in there); the country look-up service (empty: the device's own region).
    std::string webClientId, devIdentityFolder, countryLookupUrl;

    // Far more than any settings file; a larger one is refused unread.
    static constexpr size_t kMaxSettingsBytes = 1 << 20;

    const std::string& AppVersion() const { return appVersion; }
    int32_t BuilderNumber() const { return buildNumber; }
    int64_t UpdateVersion() const { return updateVersion; }
    int64_t BalanceIndex() const { return balanceIndex; }
    // "v{0} b{1} u{2} bi{3}": app version, build number, update version, balance index.
    std::string FullVersion() const;
    // The first configuration named currentConfig, or none.
    const Configuration* GetCurrentConfiguration() const;

    // Fills the fields from the settings file's text. On failure returns false with the reason in error and
    // leaves the fields as they were; keys that are missing keep their values.
    bool LoadSettings(const std::string& jsonText, std::string& error);
};
