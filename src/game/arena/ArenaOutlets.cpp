/*
 * Keeps one outlet set, built on first use; Reset empties it in place, so references from Get stay
 * valid.
 */
#include "game/arena/ArenaOutlets.h"

namespace Korvo::Rondafel {

ArenaOutlets& ArenaOutlets::Get() {
    static ArenaOutlets outlets;
    return outlets;
}

void ArenaOutlets::Reset() {
    Get() = ArenaOutlets{};
}

}  // namespace Korvo::Rondafel
