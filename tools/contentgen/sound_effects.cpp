// The generated sound effects: which exist, where they go, and the writing of every .wav into the game folder.
#include "contentgen/sound_effects.h"

#include <cstdio>

#include "contentgen/generators.h"
#include "contentgen/sound_recipes.h"

namespace contentgen {

namespace {

// Every effect peaks just under full scale; dense ones are held back so a noise burst is not louder than a blip.
constexpr float kPeakDb = -1.0f;
// Both limits are decibels relative to full scale and go to FinishEffect: -1 dB is an amplitude of
// about 0.89, -9 dB about 0.35.
constexpr float kLoudestRmsDb = -9.0f;

// The four layouts combine two header choices, the longer format chunk and the title list.
// EncodeWave writes the samples the same way for each of them.
constexpr WaveLayout kPlain{false, false};
constexpr WaveLayout kExtended{true, false};
constexpr WaveLayout kListed{false, true};
constexpr WaveLayout kExtendedListed{true, true};

using namespace recipes;

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and the pointers to its rows. Rows that share a file name, such as the three
// explode.wav, differ in folder and so get separate paths.
const std::vector<SoundEffect>& SoundEffects() {
  static const std::vector<SoundEffect> effects = {
      {"", "change.wav", 22050, kPlain, Change},
      {"", "choose.wav", 22050, kPlain, Choose},
      {"", "welcome.wav", 44100, kExtendedListed, Welcome},
      {"", "sorry.wav", 22050, kPlain, Sorry},
      {"", "pause.wav", 22050, kListed, Pause},
      {"", "gameover.wav", 44100, kExtended, GameOver},
      {"", "gamecomplete.wav", 44100, kPlain, GameComplete},
      {"", "levelcomplete.wav", 44100, kPlain, LevelComplete},
      {"", "robotappear.wav", 22050, kPlain, RobotAppear},
      {"", "ballappear.wav", 22050, kPlain, BallAppear},
      {"", "ballalwaysbrick.wav", 22050, kPlain, BallAlwaysBrick},
      {"", "ballrobot.wav", 22050, kPlain, BallRobot},
      {"", "balldevice.wav", 22050, kPlain, BallDevice},
      {"", "balldevicebottom.wav", 22050, kPlain, BallDeviceBottom},
      {"", "balldevicemagnet.wav", 22050, kPlain, BallDeviceMagnet},
      {"", "robotexplode.wav", 22050, kPlain, RobotExplode},
      {"", "deviceexplode.wav", 44100, kPlain, DeviceExplode},
      {"", "bullet.wav", 22050, kPlain, Bullet},
      {"", "missile.wav", 22050, kPlain, Missile},
      {"", "supermissile.wav", 22050, kPlain, SuperMissile},
      {"", "enemybullet.wav", 22050, kPlain, EnemyBullet},
      {"", "enemybomb.wav", 22050, kPlain, EnemyBomb},
      {"", "bulletshield.wav", 22050, kExtended, BulletShield},
      {"", "lifebonus.wav", 22050, kListed, LifeBonus},
      {"", "slowbonus.wav", 22050, kPlain, SlowBonus},
      {"", "fastbonus.wav", 22050, kPlain, FastBonus},
      {"", "3bonus.wav", 22050, kPlain, ThreeBonus},
      {"", "7bonus.wav", 22050, kPlain, SevenBonus},
      {"", "smallbonus.wav", 22050, kPlain, SmallBonus},
      {"", "bigbonus.wav", 22050, kPlain, BigBonus},
      {"", "usualballbonus.wav", 22050, kPlain, UsualBallBonus},
      {"", "plasmabonus.wav", 22050, kPlain, PlasmaBonus},
      {"", "fireballbonus.wav", 22050, kPlain, FireBallBonus},
      {"", "bulletbonus.wav", 22050, kPlain, BulletBonus},
      {"", "missilebonus.wav", 22050, kPlain, MissileBonus},
      {"", "supermissilebonus.wav", 22050, kPlain, SuperMissileBonus},
      {"", "magnetbonus.wav", 22050, kPlain, MagnetBonus},
      {"", "shieldbonus.wav", 22050, kPlain, ShieldBonus},
      {"", "wallbonus.wav", 22050, kPlain, WallBonus},
      // A common file would hide a stage's file of the same name, so these live only in the theme folders.
      {"Mission1", "ballrect.wav", 22050, kPlain, BallRect1},
      {"Mission2", "ballrect.wav", 22050, kPlain, BallRect2},
      {"Mission3", "ballrect.wav", 22050, kPlain, BallRect3},
      {"Mission1", "ballwall.wav", 22050, kPlain, BallWall1},
      {"Mission2", "ballwall.wav", 22050, kExtended, BallWall2},
      {"Mission3", "ballwall.wav", 22050, kPlain, BallWall3},
      {"Mission1", "brickappear.wav", 22050, kPlain, BrickAppear1},
      {"Mission2", "brickappear.wav", 22050, kPlain, BrickAppear2},
      {"Mission3", "brickappear.wav", 22050, kListed, BrickAppear3},
      {"Mission1", "explode.wav", 22050, kPlain, Explode1},
      {"Mission2", "explode.wav", 44100, kExtended, Explode2},
      {"Mission3", "explode.wav", 44100, kExtendedListed, Explode3},
  };
  return effects;
}

// Runs the recipe anew on each call; nothing is cached. The result is raw until FinishEffect has
// applied the two level limits, which is why recipes can choose their gains for balance alone.
Signal RenderSoundEffect(const SoundEffect& effect) {
  // The recipe and the finishing step must get the same rate, because the recipe turns its seconds
  // into samples with it. EncodeWave later writes this rate into the header, and a different one
  // there would change pitch and length.
  Signal s = effect.recipe(effect.rate);
  FinishEffect(s, effect.rate, kPeakDb, kLoudestRmsDb);
  return s;
}

// The folder pointer must not be null, since its first character is read to decide whether a
// folder segment is added. The path uses forward slashes and is relative, so WriteSounds puts the
// output directory in front.
std::string SoundEffectPath(const SoundEffect& effect) {
  std::string path = "Sound/";
  if (effect.folder[0] != '\0') path += std::string(effect.folder) + "/";
  return path + effect.name;
}

// Works through the table in order and stops at the first file that cannot be written. Files
// written before that stay on disk, and WriteGeneratedFile has already printed the path that
// failed.
bool WriteSounds(const Options& options) {
  for (const SoundEffect& effect : SoundEffects()) {
    Signal samples = RenderSoundEffect(effect);
    // The title reaches the file only when the row's layout asks for the information list; for the
    // other layouts EncodeWave ignores it.
    std::string title = std::string("Trevox ") + effect.name;
    if (!WriteGeneratedFile(options.outDir + "/" + SoundEffectPath(effect),
                            EncodeWave(samples, effect.rate, effect.layout, title))) {
      return false;
    }
  }
  return true;
}

}  // namespace contentgen
