#pragma once
// The profile scene (velorin --scene profile): the game as it starts, with the build's settings, over a
// main screen that holds the player's card and a pause button; once the game is up, a showcase follows the
// steps of the environment variable VELORIN_PROFILE_STEPS, ';'-separated:
//   open Player | Rival | Nickname | NicknameForced | Avatars | Languages | Pause | Settings | DeleteProfile
//        | Absence (the pause after ten seconds away)
//   language CODE      switch the texts (and the record's language), and save
//   tap PATH           tap an object of a popup shown, as a finger would: "Settings/Form/Control", or
//                      a child by its place: "Avatars/Form/List/Content#6"
//   type TEXT          type into the field in focus
//   erase              empty the field in focus
//   wait SECONDS       real time
//   log                one line of the profile's settings: "[ProfileShowcase] nickname=... avatar=..."
//   quit
// A step it does not know, or one it cannot do, is said in an error line and skipped. "Rival" first
// puts a made-up player's record into the database: the scene plays on a database and accounts of its own,
// in memory.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildProfileScene(Engine::World& world);

}  // namespace Content
