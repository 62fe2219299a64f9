#pragma once
// The account operations a client asks for.
namespace Server {

enum class AuthOp {
    Anonymous,  // a new account without a credential; body ignored
    SignIn,     // {"provider", "idToken"}: the account linked to that credential, made when none is
    Link,       // {"provider", "idToken"}: link the credential to the caller's account
    Unlink,     // {"provider"}
    Profile,    // {"displayName"}
    Delete,     // the caller's account, its links and refresh tokens
    Refresh,    // {"refreshToken"}: a new ID token
};

}  // namespace Server
