// The recipe of every generated effect: each renders its raw mix at the given rate (finishing is done later).
#pragma once

#include "contentgen/synth.h"

namespace contentgen::recipes {

// Menus and game flow (common folder).
Signal Change(int rate);
Signal Choose(int rate);
Signal Welcome(int rate);
Signal Sorry(int rate);
Signal Pause(int rate);
Signal GameOver(int rate);
Signal GameComplete(int rate);
Signal LevelComplete(int rate);

// Play (common folder).
Signal RobotAppear(int rate);
Signal BallAppear(int rate);
Signal BallAlwaysBrick(int rate);
Signal BallRobot(int rate);
Signal BallDevice(int rate);
Signal BallDeviceBottom(int rate);
Signal BallDeviceMagnet(int rate);
Signal RobotExplode(int rate);
Signal DeviceExplode(int rate);
Signal Bullet(int rate);
Signal Missile(int rate);
Signal SuperMissile(int rate);
Signal EnemyBullet(int rate);
Signal EnemyBomb(int rate);
Signal BulletShield(int rate);

// Bonuses caught (common folder).
Signal LifeBonus(int rate);
Signal SlowBonus(int rate);
Signal FastBonus(int rate);
Signal ThreeBonus(int rate);
Signal SevenBonus(int rate);
Signal SmallBonus(int rate);
Signal BigBonus(int rate);
Signal UsualBallBonus(int rate);
Signal PlasmaBonus(int rate);
Signal FireBallBonus(int rate);
Signal BulletBonus(int rate);
Signal MissileBonus(int rate);
Signal SuperMissileBonus(int rate);
Signal MagnetBonus(int rate);
Signal ShieldBonus(int rate);
Signal WallBonus(int rate);

// Stage colours: glass and crystal (1), machine hall (2), deep space (3).
Signal BallRect1(int rate);
Signal BallRect2(int rate);
Signal BallRect3(int rate);
Signal BallWall1(int rate);
Signal BallWall2(int rate);
Signal BallWall3(int rate);
Signal BrickAppear1(int rate);
Signal BrickAppear2(int rate);
Signal BrickAppear3(int rate);
Signal Explode1(int rate);
Signal Explode2(int rate);
Signal Explode3(int rate);

}  // namespace contentgen::recipes
