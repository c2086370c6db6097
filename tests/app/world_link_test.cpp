// The world link: it makes its GameWorld the running game and passes the application's calls on to it.
#include "app/world_link.h"

#include <gtest/gtest.h>

#include "../frame/test_frame.h"
#include "app/screen_state.h"
#include "world/game_world.h"

namespace trevox {
namespace {

TEST(WorldLinkTest, TheLinkedWorldIsTheRunningGameUntilTheLinkEnds) {
  testing::ScratchFolder folder("WorldLink_Running");
  ASSERT_EQ(GetWorld(), nullptr);
  {
    std::unique_ptr<GameLink> link = CreateWorldLink();
    GameWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);

    world->gameMode = ModeIntermission;
    EXPECT_EQ(link->GameMode(), ModeIntermission);
    link->SetMouseDeltaX(-12.5f);
    EXPECT_EQ(world->mouseDeltaX, -12.5f);
    link->SetMousePosition(30, 40);
    EXPECT_EQ(world->mouseX, 30);
    EXPECT_EQ(world->mouseY, 40);
    world->videoQuality = 4;
    EXPECT_EQ(link->VideoQuality(), 4u);

    ScreenState = Game;
    link->EnterPause();
    EXPECT_EQ(ScreenState, PauseMenu);
  }
  EXPECT_EQ(GetWorld(), nullptr);
}

}  // namespace
}  // namespace trevox
