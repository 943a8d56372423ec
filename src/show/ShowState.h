// The game state of the show: one record for the whole run, every number 0 and every text
// empty at the start, never reset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/Text.h"

namespace bigdeal {

/// A table indexed from 1, as the show counts contestants, finalists and rounds.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> entries{};
    T& operator[](int number) { return entries.at(static_cast<std::size_t>(number - 1)); }
    const T& operator[](int number) const {
        return entries.at(static_cast<std::size_t>(number - 1));
    }
};

/// The three prizes of the final, in the order in which the show handles them.
enum class DoorPrize { BoobyPrize, Trip, Cash };

/// One value for each prize of the final.
template <typename T>
struct PrizeTable {
    std::array<T, 3> entries{};
    T& operator[](DoorPrize prize) { return entries[static_cast<std::size_t>(prize)]; }
    const T& operator[](DoorPrize prize) const { return entries[static_cast<std::size_t>(prize)]; }
};

/// The prizes in their order.
inline constexpr std::array<DoorPrize, 3> kDoorPrizes = {DoorPrize::BoobyPrize, DoorPrize::Trip,
                                                         DoorPrize::Cash};

/// One contestant: the name typed in the qualification round and the winnings in DM.
struct Contestant {
    Text name;
    std::int16_t winnings = 0;
};

/// The five contestants, entry i belonging to qualification round i.
using ContestantTable = OneBased<Contestant, 5>;

struct ShowState {
    ContestantTable contestants;
    std::int16_t roundNumber = 0;
    /// The number the simulated audience calls out at a prompt.
    std::int16_t audienceHint = 0;
    OneBased<Text, 2> finalistName;
    /// The door (1 to 3) behind which each prize stands.
    PrizeTable<std::int16_t> prizeDoor;
    /// The doors the first and the second finalist chose.
    OneBased<std::int16_t, 2> finalistDoor;
    /// Who won each prize: 0 nobody, 1 the first finalist, 2 the second.
    PrizeTable<std::int16_t> prizeHolder;
};

}  // namespace bigdeal
