// The play trace: one JSON object per line for every game event, each with the frame and the time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/app_frame.h"
#include "platform/files.h"
#include "world/game_observer.h"

namespace trevox {

class GameTrace final : public GameObserver, public FrameObserver {
 public:
  // Writes to the file at path (replaced); Ok() is false when it cannot be created.
  explicit GameTrace(const std::string& path);
  ~GameTrace() override;
  bool Ok() const { return file_.IsOpen() && !file_.Failed(); }
  // Ends the trace; false when a line could not be written (a full disk): the file then holds the whole lines
  // before it and Error() says why.
  bool Close();
  const std::string& Error() const { return file_.Error(); }

  void BeforeFrame(uint64_t frame) override { frame_ = frame; }

  void onMode(int mode) override;
  void onScore(int points, int total) override;
  void onLives(int lives) override;
  void onBallLost() override;
  void onLevelComplete() override;
  void onBrickDestroyed(const char* brickClass, float x, float y) override;
  void onMessage(const std::string& text) override;
  void onBonusReleased(const char* kind, float x, float y) override;
  void onBonusCaught(const char* kind) override;
  void onShot(const char* shotClass, bool byRobot, float x, float y) override;
  void onRobotDestroyed(const char* robotClass, int points) override;
  void onPaddleHit(bool shielded) override;
  void onLevelLoaded(const std::string& file, int level, int bricks, int robots) override;
  void onServe(float paddleX) override;
  void onScreen(int screen);
  // While set, every screen is traced by this name (the demo is one screen, whatever it shows).
  void SetScreenName(std::string name) { screenName_ = std::move(name); }
  void onSound(const std::string& name);
  // The failed-save line the screen shows now; empty when the saves went through again.
  void onSaveNotice(const std::string& text);

 private:
  // `fields` is the rest of the object after the type, frame and time: ",\"key\":value..." or empty.
  void write(const char* type, const std::string& fields);

  WholePieceFile file_;
  uint64_t frame_ = 0;
  std::string screenName_;
};

}  // namespace trevox
