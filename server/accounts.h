#pragma once
// Accounts: anonymous and linked ones, display names, sessions (an ID token for an hour and a refresh
// token). Internal to the backend.
#include "server/auth_op.h"
#include "server/core.h"
#include "server/id_token_verifier.h"
#include "server/session_tokens.h"

namespace Server {

constexpr const char* kGoogleProvider = "google.com";

struct AccountServices {
    const SessionTokens& tokens;
    const IdTokenVerifier& verifier;
};

Reply HandleAccounts(Core& core, const AccountServices& services, const Identity& who, AuthOp op,
                     const nlohmann::json& body);

}  // namespace Server
