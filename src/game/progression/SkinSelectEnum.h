#pragma once

namespace Korvo::Rondafel {

// The three skin slots of a ball.
enum class SkinSelectEnum { Person = 0, Car = 1, Tail = 2 };

}  // namespace Korvo::Rondafel
