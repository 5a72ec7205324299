#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app::desktop {

// How the desktop game runs; filled from the command line or by tests.
struct DesktopOptions {
  // The content folder; empty means the bundled content.
  std::filesystem::path contentDirectory;
  // Where settings (the level reached) are kept; empty means the player's own data folder,
  // or, for a screenshot run, a temporary folder so that tool runs never touch progress.
  std::filesystem::path dataDirectory;
  // Stored as the level index before the game starts; unset keeps the saved one.
  std::optional<std::int32_t> startLevelIndex;
  // Every frame lasts this long; unset measures real time (a screenshot run uses 1/60 s).
  std::optional<float> fixedStep;
  // Renders `frames` frames, writes the last one to this PNG and exits.
  std::filesystem::path screenshotFile;
  std::int64_t frames = 60;
  // A scripted input timeline in place of the mouse and touch screen.
  std::filesystem::path inputFile;
  // Demo mode: the autopilot plays until a key or a press, then the player has the game.
  bool autopilot = false;
  // Writes what was played (input by frame, every frame's step, the start level and the
  // content's fingerprint) to this file at the end, for coil-sim --replay.
  std::filesystem::path recordFile;
  // The window's size in screen points (a portrait phone's shape by default).
  int windowWidth = 540;
  int windowHeight = 960;
  // Draws into a framebuffer of its own behind a hidden window (screenshots, benchmarks).
  bool offscreen = false;
  // Draws the heads-up display, the hint and the result screens' text over the scene (tests
  // turn it off to compare the scene alone).
  bool drawHud = true;
  // The pause menu (Escape) offers to quit (not on a web page, which has no way back after it).
  bool offersQuit = true;
  // Reloads the content when a file of it changes on disk (never in a screenshot run).
  bool liveReload = true;
  // Opens an audio device. The web page stays silent: SDL's browser audio needs glue from the
  // page's runtime that its build does not include, and the page would not start.
  bool sound = true;

  bool IsScreenshotRun() const { return !screenshotFile.empty(); }
  bool RendersOffscreen() const { return offscreen || IsScreenshotRun(); }
  // The step the world runs at, when it is fixed.
  std::optional<float> EffectiveFixedStep() const;
};

}  // namespace app::desktop
