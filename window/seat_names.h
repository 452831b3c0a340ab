#pragma once
// How the windows beside the card name seat 1..6. In a local game every window names a seat as
// the player setup does (TPlayerSettings::SeatName of the state); at a table seats of equal names
// are told apart by their machines (OnlineGame::SeatName), and the main window hands the windows
// beside the card that naming.

#include <QString>
#include <functional>

namespace velkaro {

using SeatNames = std::function<QString(int seat)>;

}  // namespace velkaro
