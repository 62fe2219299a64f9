/*
 * Holds the build's version numbers, configurations and service settings, and fills them from a
 * JSON text. LoadSettings checks the whole document through Read and changes the fields only once
 * everything has passed, so a failed load leaves the earlier settings in force. Keys that are
 * absent or null keep the value already held, which lets a document override just some settings.
 */
#include "framework/build.h"

#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "engine/json_parse.h"

std::string Build::FullVersion() const {
    // Version "1.2", build 34, update 5 and balance 6 give "v1.2 b34 u5 bi6".
    return Engine::Format("v{0} b{1} u{2} bi{3}", appVersion, buildNumber, updateVersion, balanceIndex);
}

// The first configuration with the current name wins, null if none has it. The pointer goes into
// configurations, so it must not be kept across a successful LoadSettings, which replaces that
// list.
const Build::Configuration* Build::GetCurrentConfiguration() const {
    for (auto& c : configurations)
        if (c.name == currentConfig) return &c;
    return nullptr;
}

namespace {
// False only when the key holds a value that does not convert to T; out then goes unused by the
// caller. The parent prefix places the key in the message: "crypto." and "key" are reported as
// "crypto.key".
template <class T>
bool Read(const nlohmann::json& doc, const char* key, T& out, std::string& error, const char* parent = "") {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("\"") + parent + key + "\" has the wrong type";
        return false;
    }
}
}  // namespace

bool Build::LoadSettings(const std::string& jsonText, std::string& error) {
    std::string why;
    nlohmann::json doc = Engine::ParseJson(jsonText, &why);
    if (doc.is_discarded()) {
        error = "not valid JSON: " + why;
        return false;
    }
    // Lookups by key in a JSON value that is not an object find nothing, so without this check a
    // list would pass as a document with every key absent.
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Read into copies first, so a failure leaves the fields untouched.
    auto version = appVersion;
    auto number = buildNumber;
    auto update = updateVersion;
    auto balance = balanceIndex;
    auto config = currentConfig;
    auto common = commonDefines, ios = iosDefines, android = androidDefines, devices = developerDeviceNames;
    auto confs = configurations;
    auto key = cryptoKey, iv = cryptoIv;
    auto clientId = webClientId, devFolder = devIdentityFolder, lookup = countryLookupUrl;
    // Stops at the first failure, so error names the first bad key in this order.
    bool ok = Read(doc, "appVersion", version, error) && Read(doc, "buildNumber", number, error) &&
              Read(doc, "updateVersion", update, error) && Read(doc, "balanceIndex", balance, error) &&
              Read(doc, "currentConfig", config, error) && Read(doc, "commonDefines", common, error) &&
              Read(doc, "iosDefines", ios, error) && Read(doc, "androidDefines", android, error) &&
              Read(doc, "developerDeviceNames", devices, error);
    if (!ok) return false;
    if (auto it = doc.find("configurations"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"configurations\" is not a list";
            return false;
        }
        // A list that is present replaces the old one whole, and an empty one leaves no
        // configurations. Entries are not merged by name: a key absent from an entry takes the
        // Configuration default.
        confs.clear();
        for (auto& c : *it) {
            Configuration conf;
            if (!c.is_object()) {
                error = "a configuration is not an object";
                return false;
            }
            if (!Read(c, "name", conf.name, error) || !Read(c, "editorDatabaseUrl", conf.editorDatabaseUrl, error) ||
                !Read(c, "defines", conf.defines, error))
                return false;
            confs.push_back(std::move(conf));
        }
    }
    if (auto it = doc.find("crypto"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "\"crypto\" is not an object";
            return false;
        }
        // Each key stands alone: a section with only "iv" keeps the present key.
        if (!Read(*it, "key", key, error, "crypto.") || !Read(*it, "iv", iv, error, "crypto.")) return false;
    }
    if (auto it = doc.find("online"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "\"online\" is not an object";
            return false;
        }
        if (!Read(*it, "webClientId", clientId, error, "online.") ||
            !Read(*it, "devIdentityFolder", devFolder, error, "online.") ||
            !Read(*it, "countryLookupUrl", lookup, error, "online."))
            return false;
    }
    appVersion = std::move(version);
    buildNumber = number;
    updateVersion = update;
    balanceIndex = balance;
    currentConfig = std::move(config);
    commonDefines = std::move(common);
    iosDefines = std::move(ios);
    androidDefines = std::move(android);
    developerDeviceNames = std::move(devices);
    configurations = std::move(confs);
    cryptoKey = std::move(key);
    cryptoIv = std::move(iv);
    webClientId = std::move(clientId);
    devIdentityFolder = std::move(devFolder);
    countryLookupUrl = std::move(lookup);
    return true;
}
