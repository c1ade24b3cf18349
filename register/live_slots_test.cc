/*
 * Checks LiveSlots against a std::vector<bool> that holds the same flags with no index over them.
 * Each step does one reset, push or kill on both, then walks all slots and compares size,
 * liveness, rank and select.
 */
#include "register/live_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Random pushes and kills, with a reset now and then, against a plain list
// of flags: every rank and every select after each step.
TEST(LiveSlotsTest, RanksAndSelectsAgreeWithAPlainList) {
  LiveSlots live(std::realloc);
  std::vector<bool> model;
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    // Below 2 resets, 2 to 59 pushes and 60 to 99 kills; with nothing alive, a push takes the
    // kill's place.
    const int choice = static_cast<int>(random() % 100);
    std::vector<int> alive;
    for (std::size_t i = 0; i < model.size(); ++i) {
      if (model[i]) alive.push_back(static_cast<int>(i));
    }
    if (choice < 2) {
      live.Reset(static_cast<std::int32_t>(alive.size()));
      model.assign(alive.size(), true);
    } else if (choice < 60 || alive.empty()) {
      live.Reserve(static_cast<std::int32_t>(model.size() + 1));
      live.Push();
      model.push_back(true);
    } else {
      const int slot = alive[random() % alive.size()];
      live.Kill(slot);
      model[static_cast<std::size_t>(slot)] = false;
    }
    ASSERT_EQ(live.Size(), static_cast<std::int32_t>(model.size()));
    // Counts the live slots passed so far: flags 1, 0, 1 give ranks 0, 1, 1, and Select(1) must be
    // slot 2.
    std::int32_t rank = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const auto slot = static_cast<std::int32_t>(i);
      ASSERT_EQ(live.IsLive(slot), model[i])
          << "step " << step << " slot " << i;
      ASSERT_EQ(live.Rank(slot), rank) << "step " << step << " slot " << i;
      if (model[i]) {
        ASSERT_EQ(live.Select(rank), slot)
            << "step " << step << " rank " << rank;
        ++rank;
      }
    }
  }
}

}  // namespace
