#pragma once
// velorin-tool's "service" command: one maintenance call of the online side, as the maintainer.
#include <string>
#include <vector>

namespace Velorin::Data {
struct BalanceData;
}

namespace Tool {

constexpr const char* kServiceUsage =
    "  service NAME [ARG] --maintainer-key FILE [--server URL] [--season N]\n"
    "                         a maintenance call (service_MakeCupsRating, service_CorrectPlayersCups,\n"
    "                         service_DeleteCorruptedRecords, service_Normalize, service_GetPlayersNum,\n"
    "                         service_GetPlayersWithUndefined FIELD, service_SendMessage PID,\n"
    "                         deletePlayer PID) to the server, or to the backend of the data folder;\n"
    "                         the season is the shipped balance's unless given\n";

// The exit code: 0 when the call succeeded, 1 when it failed, 2 for a bad command line. season: the
// shipped balance's season.
int RunService(const std::vector<std::string>& args, int32_t season);

}  // namespace Tool
