// A fresh folder with a paddle model, sounds and texts, a fresh world, a fixed-step clock and scripted keys.
#include "game_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screen_state.h"
#include "core/random.h"
#include "frame/frame_timer.h"
#include "media/model_registry.h"
#include "media/sound_registry.h"
#include "objects/ball.h"
#include "objects/brick.h"
#include "objects/device.h"
#include "objects/game_object.h"
#include "platform/input.h"
#include "platform/recording/audio_recording.h"
#include "support/tiny_wave.h"
#include "world/level_loader.h"

namespace trevox {
namespace {

// SetUp writes one tiny wave under each of these names before the sound folder is loaded, so a
// sound a test counts with played() needs its name here.
const char* const kSounds[] = {"ballwall.wav",     "balldevice.wav",   "balldevicebottom.wav", "balldevicemagnet.wav",
                               "bulletshield.wav", "gamecomplete.wav", "gameover.wav",         "pause.wav",
                               "levelcomplete.wav", "ballappear.wav",  "brickappear.wav",      "ballrect.wav",
                               "explode.wav",      "choose.wav",      "change.wav"};

// Tests compare messages with these texts: a won level shows "Level" and then "Complete", and a
// served ball shows "Begin!".
const char* kLanguage =
    "[ENGLISH]\nBegin=Begin!\nLevel=Level\nGame Over=Game Over\nLevel Complete1=Level\nLevel Complete2=Complete\n"
    "Game Complete1=Well done\nGame Complete2=All missions\nContinue=Continue\n";

}  // namespace

// lowered: how far the box's centre sits below the model's origin, as for a paddle part hung below its anchor.
std::string BoxModel(float w, float h, float d, float lowered) {
  // Half extents, so the box is centred on the origin before lowering: a height of 3 with lowered
  // 1 runs in y from -2.5 to 0.5.
  float x = w / 2, y = h / 2, z = d / 2;
  char text[1024];
  std::snprintf(text, sizeof text,
                "xof 0302txt 0032\n"
                "Mesh {\n 8;\n %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;,\n"
                " %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;;\n"
                " 12;\n 3;0,2,1;, 3;0,3,2;, 3;4,5,6;, 3;4,6,7;, 3;0,1,5;, 3;0,5,4;,\n"
                " 3;3,7,6;, 3;3,6,2;, 3;0,4,7;, 3;0,7,3;, 3;1,2,6;, 3;1,6,5;;\n}\n",
                -x, -y - lowered, -z, x, -y - lowered, -z, x, y - lowered, -z, -x, y - lowered, -z, -x, -y - lowered, z,
                x, -y - lowered, z, x, y - lowered, z, -x, y - lowered, z);
  return text;
}

// The order matters: the files are written by relative path, so the working folder changes first,
// and the world comes last because it loads its models from those files.
void GameTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = std::string(TREVOX_TEST_TMP) + "/game/" + info->test_suite_name() + "." + info->name();
  // Leftovers of an earlier run go first, or old lines in app.log would be counted again.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_);
  // A fixed seed gives each test the same random sequence.
  SeedRandom(1);

  for (const char* name : {"top.x", "top-big.x", "top-small.x", "middle.x", "bottom.x"})
    writeFile(std::string("Graphics/") + name, BoxModel(15, 3, 3));
  for (const char* name : kSounds) writeFile(std::string("Sound/") + name, test::TinyWave());
  writeFile("language.ini", kLanguage);

  BindClock(&clock_);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  BindInput(&keys_);
  SetScreen(Game);

  RecordingAudio().Reset();
  InitSound();
  LoadSoundFolder("Sound\\");
  // The observer holds this fixture's pointer, so TearDown has to replace it before the fixture is
  // gone.
  SetSoundObserver([this](const std::string& name) { sounds_.push_back(name); });

  makeWorld();
}

// The global pointer is cleared before the old world is destroyed and set again before the models
// load, so it never points at a dead world. Pointers a test took from the old world are invalid
// afterwards.
void GameTest::makeWorld() {
  SetWorld(nullptr);
  world_.reset();
  world_ = std::make_unique<GameWorld>();
  SetWorld(world_.get());
  world_->renderDevice = &device_;
  world_->models->LoadModelFolder(nullptr, "Graphics\\");
}

void GameTest::TearDown() {
  SetSoundObserver({});
  SetWorld(nullptr);
  world_.reset();
  ShutdownSound();
  BindInput(nullptr);
  BindClock(nullptr);
  ResetFrameTimer();
  SetScreen(MainMenu);
  std::filesystem::current_path(previous_);
}

void GameTest::writeFile(const std::string& name, const std::string& text) {
  std::filesystem::path path(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(name, std::ios::binary) << text;
}

// With no log written yet the result is an empty string, in which count() finds nothing.
std::string GameTest::readLog() const {
  std::ifstream in("app.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int GameTest::count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

int GameTest::played(const std::string& name) const {
  int n = 0;
  for (const std::string& s : sounds_) n += s == name;
  return n;
}

// Starts at 10.3, the height at which flyIn comes to rest, so no fly-in is needed.
Device* GameTest::makePaddle(float x) {
  world_->device = new Device(x, 10.3f, deviceDepth);
  return world_->device;
}

// A ball has to be on both lists: allObjects is what stepAll walks, while balls is what the tests
// read.
Ball* GameTest::addBall(Ball* ball) {
  EXPECT_TRUE(world_->addObject(ball));
  world_->balls.push_back(ball);
  return ball;
}

Brick* GameTest::addBrick(const std::string& kind, float x, float y) {
  Brick* brick = MakeBrick(kind, x, y, deviceDepth, "");
  EXPECT_NE(brick, nullptr);
  EXPECT_TRUE(world_->addBrick(brick));
  return brick;
}

void GameTest::stepAll(float dt) {
  world_->forEach(world_->allObjects, [dt](GameObject* o) { o->step(dt); });
}

// The clock moves first so that the tick sees a new time step. The recorded draw calls are dropped
// afterwards, so a test that inspects them calls tick itself.
void GameTest::frame() {
  clock_.BeginFrame();
  world_->tick(&device_);
  device_.calls.clear();
  keys_.ForgetPresses();  // as the frame loop does after every frame
}

void GameTest::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// A result equal to limit can mean that the mode never changed, so callers check gameMode as well;
// if the mode already differs, it returns 0 without running a frame.
int GameTest::framesUntilModeLeaves(int mode, int limit) {
  int n = 0;
  while (world_->gameMode == mode && n < limit) {
    frame();
    ++n;
  }
  return n;
}

}  // namespace trevox
