// A fresh folder with the menu sounds and texts, a world, scripted keys and the three player screens.
#include "players_fixture.h"

#include "core/text_util.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screen_state.h"
#include "core/ini_store.h"
#include "core/language.h"
#include "core/random.h"
#include "core/settings.h"
#include "frame/frame_timer.h"
#include "frontend/player_store.h"
#include "media/sound_registry.h"
#include "media/texture_registry.h"
#include "platform/recording/audio_recording.h"
#include "platform/window.h"
#include "support/tiny_wave.h"

namespace trevox {
namespace {

// Gives each test an empty folder as working directory and binds the global clock, input, sound
// and world to objects the test controls. SetUp() writes the texts and sounds before the code that
// reads them runs, and makes the screens last; a test that needs stored players calls
// storePlayers() and then makeScreens() again. The input helpers send messages straight to the
// screen they are given, whatever ScreenState says. Results are read back from the noted sounds,
// the files and the recorded draw calls. TearDown() unbinds everything, because the bound objects
// die with the test.
const char* kLanguage =
    "[ENGLISH]\nSELECT PLAYER=Select Player\nNew Player=New Player\nBack=Back\nName:=Name:\nGuest=Guest\n"
    "Welcome=Welcome\nDifficulty=Difficulty\nEasy=Easy\nNormal=Normal\nHard=Hard\nDelete player=Delete Player\n"
    "Delete Player=Delete Player\nAreYouSure1=Really delete\nAreYouSure2=this player?\nSorry1=Locked.\n"
    "Sorry2=Win the one before.\nOK=OK\nCancel=Cancel\nHighScores=High Scores\nPlayer=Player\nScores=Scores\n"
    "Close=Close\nGame Over=Game Over\nContinue=Continue\n";

}  // namespace

void PlayersTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // A parameterised test has slashes in its names, which would turn into nested folders here.
  for (char& c : name)
    if (c == '/') c = '_';
  folder_ = std::string(TREVOX_TEST_TMP) + "/frontend_players/" + name;
  // Files of an earlier run must go: some tests check that players.ini does not exist.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_);
  // Ini files are known by relative names, so a cached language.ini of the previous test would
  // pass for this one's.
  DropIniCache();
  SeedRandom(1);

  for (const char* sound : {"change.wav", "choose.wav", "sorry.wav", "gameover.wav"})
    writeFile(std::string("Sound/") + sound, test::TinyWave());
  // The game's symbol list: every printable ISO-8859-1 character but the soft hyphen has a font cell.
  std::string symbols;
  // The counter is an int because a char could not count up to 0xFF and end. The loop leaves 94
  // characters from '!' to '~' and 95 from 0xA0 up, 189 in all.
  for (int c = '!'; c <= 0xFF; ++c)
    if (c < 0x7F || (c >= 0xA0 && c != 0xAD)) symbols += static_cast<char>(c);
  std::string language = kLanguage;
  // Goes in right after the first line break, which makes it the first entry of the [ENGLISH]
  // section.
  language.insert(language.find('\n') + 1, "SymbolList=" + symbols + "\n");
  writeFile("language.ini", language);
  SetLanguageName("ENGLISH");

  // Bound before the frame timer starts, so that the timer takes its start from the scripted
  // clock. Time then moves only when a test calls BeginFrame().
  BindClock(&clock_);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  BindInput(&keys_);
  RecordingAudio().Reset();
  InitSound();
  LoadSoundFolder("Sound\\");
  SetSoundObserver([this](const std::string& sound) { sounds_.push_back(sound); });

  world_ = std::make_unique<GameWorld>();
  SetWorld(world_.get());
  world_->renderDevice = &device_;
  SetScreen(MainMenu);
  SetBrightness(1.0f);  // sprite colours as the screens give them
  makeScreens();
}

// The observer goes first, as it holds this fixture's pointer. The screens go before the world,
// and the global world pointer is cleared before its object is freed.
void PlayersTest::TearDown() {
  SetSoundObserver({});
  screens_.reset();
  SetWorld(nullptr);
  world_.reset();
  ShutdownSound();
  SetBrightness(kDefaultBrightness);
  BindInput(nullptr);
  BindClock(nullptr);
  ResetFrameTimer();
  SetScreen(MainMenu);
  std::filesystem::current_path(previous_);
  DropIniCache();
}

void PlayersTest::makeScreens() {
  // Without this the new screens would be built while the old ones still exist, since the
  // assignment frees the old object last.
  screens_.reset();
  screens_ = std::make_unique<PlayerScreens>();
  screens_->loadRecords();
}

// Names are relative to the test's folder. The temporary stream closes at the end of its
// statement, so the bytes are on disk before the cache is dropped and the next read sees them.
void PlayersTest::writeFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  DropIniCache();
}

// A missing file gives an empty string, the same as an empty file.
std::string PlayersTest::readFile(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void PlayersTest::storePlayers(const std::vector<PlayerProfile>& players) {
  uint8_t bytes[kPlayersDataSize];
  // A failed ASSERT returns from this helper only; the calling test runs on.
  ASSERT_TRUE(EncodePlayers(players, bytes));
  ASSERT_TRUE(WriteRecord(kPlayersSection, kPlayersKey, bytes, sizeof bytes, kPlayersFile));
}

std::vector<PlayerProfile> PlayersTest::storedPlayers() const {
  // Forces a read from disk, so a test sees what was really written.
  DropIniCache();
  uint8_t bytes[kPlayersDataSize];
  if (!ReadRecord(kPlayersSection, kPlayersKey, bytes, sizeof bytes, kPlayersFile)) return {};
  return DecodePlayers(bytes);
}

PlayerProfile PlayersTest::profile(const std::string& name, int difficulty, int mission, int stage) {
  PlayerProfile p;
  p.name = name;
  p.difficulty = difficulty;
  p.reachedMission = mission;
  p.reachedStage = stage;
  return p;
}

// The key state is set before each message, so code that polls the keys agrees with code that
// reads messages. No kChar is sent, so a letter key types nothing here; typeText() does that.
void PlayersTest::key(Screen& screen, int code) {
  keys_.SetKey(code, true);
  screen.HandleInput(wm::kKeyDown, static_cast<uintptr_t>(code), 1);
  keys_.SetKey(code, false);
  screen.HandleInput(wm::kKeyUp, static_cast<uintptr_t>(code), 1);
}

// Sends one message for each code point, not each byte: the two bytes C3 B6 arrive as the single
// character 0xF6.
void PlayersTest::typeText(Screen& screen, const std::string& utf8) {
  std::u32string characters;
  ASSERT_TRUE(DecodeUtf8(utf8, &characters)) << utf8;
  for (char32_t c : characters) screen.HandleInput(wm::kChar, static_cast<uintptr_t>(c), 1);
}

// Takes fractions of the client area and cuts them to whole pixels. Cursor position and message
// carry the same pixel.
void PlayersTest::mouseMove(Screen& screen, float x, float y) {
  uint32_t w = 0, h = 0;
  keys_.ClientSize(&w, &h);
  int px = static_cast<int>(x * static_cast<float>(w)), py = static_cast<int>(y * static_cast<float>(h));
  keys_.SetCursorPos(px, py);
  screen.HandleInput(wm::kMouseMove, 0, MakeLParam(px, py));
}

// Hovers first, as a real mouse would, then presses and releases on the pixel the cursor reached.
// The press carries the held button's flag, 1 for left and 2 for right; the release carries 0.
void PlayersTest::click(Screen& screen, float x, float y, bool right) {
  mouseMove(screen, x, y);
  int px = 0, py = 0;
  keys_.GetCursorPos(&px, &py);
  screen.HandleInput(right ? wm::kRButtonDown : wm::kLButtonDown, right ? 2 : 1, MakeLParam(px, py));
  screen.HandleInput(right ? wm::kRButtonUp : wm::kLButtonUp, 0, MakeLParam(px, py));
}

int PlayersTest::played(const std::string& name) const {
  int n = 0;
  for (const std::string& s : sounds_) n += s == name;
  return n;
}

// Turns each draw of two triangles, six vertices, back into a rectangle. In a client area 800
// wide, left 100 and right 300 give centre 0.25 and width 0.25. The colour is that of the first
// vertex.
std::vector<SpriteRect> PlayersTest::sprites() const {
  uint32_t w = 0, h = 0;
  keys_.ClientSize(&w, &h);
  std::vector<SpriteRect> out;
  for (const RecordedCall* draw : device_.Draws()) {
    if (draw->kind != CallKind::DrawTriangles || draw->vertexCount != 6) continue;
    std::vector<ScreenVertex> v = draw->VerticesAs<ScreenVertex>();
    // The corners are read by index below, so a draw whose data does not hold six vertices is
    // passed over.
    if (v.size() != 6) continue;
    // topLeft, topRight, bottomLeft first: the rectangle's corners.
    float left = v[0].x, top = v[0].y, right = v[1].x, bottom = v[2].y;
    out.push_back({(left + right) / 2 / static_cast<float>(w), (top + bottom) / 2 / static_cast<float>(h),
                   (right - left) / static_cast<float>(w), (bottom - top) / static_cast<float>(h), v[0].diffuse});
  }
  return out;
}

}  // namespace trevox
