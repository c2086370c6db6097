// The letter grid of the name dialog: a name typed with the arrows and Enter alone, as a pad types it, and
// with the mouse.
#include "frontend/letter_grid.h"

#include "platform/input.h"
#include "players_fixture.h"

namespace trevox {
namespace {

class LetterGridTest : public PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    roster().listSelection = static_cast<int>(roster().players.size()) - 1;  // "New Player"
    key(roster(), vk::kReturn);
    ASSERT_TRUE(roster().dialogOpen);
  }
  void keys(int code, int times) {
    for (int i = 0; i < times; ++i) key(roster(), code);
  }
};

TEST_F(LetterGridTest, ArrowsAndEnterAloneTypeANameAndKeepIt) {
  key(roster(), vk::kUp);  // from "OK" to the name field
  ASSERT_EQ(roster().dialogSelection, 0);
  key(roster(), vk::kReturn);
  ASSERT_TRUE(roster().gridOpen);
  EXPECT_TRUE(roster().dialogOpen);
  keys(vk::kRight, 12);  // stops at the edge: "J"
  key(roster(), vk::kReturn);
  keys(vk::kDown, 5);
  keys(vk::kLeft, 2);  // "ö"
  key(roster(), vk::kReturn);
  EXPECT_EQ(roster().typedName, "J\xF6");
  keys(vk::kDown, 2);  // the wide row, under the ten columns' right end: "Done"
  EXPECT_EQ(roster().letterGrid.row, LetterGrid::kRows - 1);
  EXPECT_EQ(roster().letterGrid.column, LetterGrid::kDoneCell);
  key(roster(), vk::kReturn);
  EXPECT_FALSE(roster().gridOpen);
  EXPECT_EQ(roster().dialogSelection, 1) << "back on OK";
  key(roster(), vk::kReturn);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].name, "J\xF6");
}

TEST_F(LetterGridTest, TheWideRowSpacesAndErasesAndEscapeLeavesTheGridOnly) {
  key(roster(), vk::kUp);
  key(roster(), vk::kReturn);
  key(roster(), vk::kReturn);  // "A"
  keys(vk::kDown, 7);
  EXPECT_EQ(roster().letterGrid.column, LetterGrid::kSpaceCell);
  key(roster(), vk::kReturn);
  EXPECT_EQ(roster().typedName, "A ");
  key(roster(), vk::kRight);
  key(roster(), vk::kReturn);  // erase
  key(roster(), vk::kReturn);
  EXPECT_EQ(roster().typedName, "");
  keys(vk::kUp, 9);
  EXPECT_EQ(roster().letterGrid.row, 0);
  key(roster(), vk::kEscape);
  EXPECT_FALSE(roster().gridOpen);
  EXPECT_TRUE(roster().dialogOpen) << "Escape leaves the grid, not the dialog";
}

TEST_F(LetterGridTest, AClickOnTheFieldOpensItAndAClickOnACellTypesIt) {
  const MenuItem field = roster().dialogItems[0];
  click(roster(), field.x + 0.05f, field.y);
  ASSERT_TRUE(roster().gridOpen);
  const MenuItem z = LetterGrid::cell(2, 5);
  EXPECT_EQ(LetterGrid::rowCharacters(2)[5], 'Z');
  click(roster(), z.x, z.y);
  EXPECT_EQ(roster().typedName, "Z");
  EXPECT_EQ(roster().letterGrid.row, 2);
  typeText(roster(), "a");
  EXPECT_EQ(roster().typedName, "Za") << "the keyboard still types over the grid";
  device_.calls.clear();
  roster().Render(device_);
  EXPECT_FALSE(device_.calls.empty());
}

}  // namespace
}  // namespace trevox
