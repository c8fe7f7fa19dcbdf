#pragma once
// Connects the match to its screens: the HUD and boost windows the set-up opens, the hall
// it closes, the finish screen, and the HUD's ranking, kill counter and name tags.

namespace Korvo::Rondafel {

struct ArenaOutlets;

void InstallScreenOutlets(ArenaOutlets& out);

}  // namespace Korvo::Rondafel
