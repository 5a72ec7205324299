#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/ButtonOverlay.h"
#include "app/desktop/DebugPanel.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/HudState.h"
#include "app/desktop/LevelProgressTracker.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Handle.h"
#include "engine/settings/SettingsStore.h"
#include "game/presentation/MuteChoice.h"
#include "game/presentation/RunWatcher.h"
#include "render/TextureImage.h"

namespace engine::core {
class World;
}
namespace game::infrastructure {
class GameBootstrapper;
class ServicesHub;
}  // namespace game::infrastructure
namespace render {
class OffscreenTarget;
class SceneRenderer;
}  // namespace render
namespace app::sim {
class SimRunner;
}
namespace engine::settings {
class TemporaryDataDirectory;
}

namespace app::sim {
class InputRecorder;
}

namespace app::desktop {

class ContentWatcher;
class ImGuiLayer;
class SdlAudioDevice;
class WorldPresentation;
class SdlInputSource;
class SdlWindow;

// The desktop game: a window, the game booted as the headless runner boots it, the world's
// frames with the pointer from the mouse or the first touch, the scene drawn by the renderer
// and the screens, heads-up display and debug panel drawn with ImGui over it.
class DesktopGame {
 public:
  enum ExitCode : int {
    kExitOk = 0,
    kExitContentNotLoaded = 2,
    kExitNoWindow = 3,
    kExitScreenshotFailed = 4,
    kExitRecordingFailed = 5,
  };

  explicit DesktopGame(DesktopOptions options);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Plays until the window is closed or Quit is chosen in the pause menu; a screenshot run
  // stops after its frames. Error() says what went wrong for a non-zero code.
  int Run();
  const std::string& Error() const { return _error; }

  // Run in steps, for benchmarks and a browser's frame callback: Start opens the window and
  // boots the game (kExitOk or the code of what failed), then each Frame handles the window's
  // events, runs one world frame (none while paused) and draws it.
  int Start();
  void Frame();
  bool QuitRequested() const { return _quit; }

  // Escape, the window losing focus, or a test: the world stops and the pause menu shows.
  void SetPaused(bool paused);
  bool Paused() const { return _paused; }
  // M, the pause menu, or a test; the choice is stored in the settings at once.
  void ToggleMute();
  bool Muted() const { return _mute != nullptr && _mute->Muted(); }
  // The sounds as this run mixes them (silent when no device opened or in a screenshot run).
  const engine::audio::AudioMixer& Mixer() const { return _mixer; }
  const engine::audio::SoundBank& Sounds() const { return _sounds; }
  // Reloads the content folder and restarts the current level in place, keeping the window
  // and the progress; F5 and a change on disk (once the folder is quiet) call it at the start
  // of a frame. When the edited content does not load, the running level goes on as it was
  // and ContentProblems() lists why until a later reload succeeds. Nothing is written to the
  // settings file either way.
  bool ReloadContent();
  const std::vector<std::string>& ContentProblems() const { return _contentProblems; }
  int ContentReloads() const { return _contentReloads; }
  // The frame last drawn, read back from the offscreen target (offscreen runs only).
  render::TextureImage CaptureFrame() const;

  // The world as the run left it, for tests; null before a successful boot.
  engine::core::World* World() const;
  // The booted run (null before), for the web page's state hook.
  app::sim::SimRunner* Runner() const { return World() != nullptr ? _runner.get() : nullptr; }
  // The window once Start opened it.
  SdlWindow* Window() const { return _window.get(); }
  // The last frame of a screenshot run, as written.
  const render::TextureImage& Screenshot() const { return _screenshot; }
  const HudState& Hud() const { return _hud; }
  // Bursts, labels and the drawn camera; null before a successful boot.
  const WorldPresentation* Presentation() const { return _presentation.get(); }

 private:
  bool OpenWindow();
  bool Boot();
  bool BootGame(std::optional<std::int32_t> startLevelIndex);
  void ChooseDataDirectory();
  void ReloadIfAsked();
  void HandleEvents();
  void TrackWindowSize();
  void DrawFrame();
  void UpdateHud();
  void UpdateResultScreen();
  void PlayCues();
  void DrawOverlay();
  void DrawPauseMenu();
  void StartAudio();
  void HandleKey(int sdlKey);
  void RestartLevel();
  game::infrastructure::ServicesHub* Services() const;
  DebugPanel::Stats DebugStats() const;
  bool WriteScreenshot();
  void StartRecording();
  bool SaveRecording();

  DesktopOptions _options;
  std::string _error;
  std::unique_ptr<engine::settings::TemporaryDataDirectory> _temporaryData;
  std::filesystem::path _dataDirectory;
  std::unique_ptr<app::sim::SimRunner> _runner;
  std::unique_ptr<ContentWatcher> _watcher;
  std::vector<std::string> _contentProblems;
  int _contentReloads = 0;
  bool _reloadAsked = false;
  // The player's settings, saved on a thread of their own so a level's end never stalls a frame.
  std::shared_ptr<engine::settings::SettingsStore> _settings;
  std::unique_ptr<SdlWindow> _window;
  std::unique_ptr<ImGuiLayer> _imgui;
  std::unique_ptr<render::SceneRenderer> _renderer;
  std::unique_ptr<WorldPresentation> _presentation;
  std::unique_ptr<render::OffscreenTarget> _captureTarget;
  std::shared_ptr<SdlInputSource> _input;
  engine::core::Handle<game::infrastructure::GameBootstrapper> _bootstrapper;
  ButtonOverlay _buttons;
  LevelProgressTracker _progress;
  DebugPanel _debug;
  HudState _hud;
  game::presentation::RunWatcher _run;
  engine::audio::SoundBank _sounds;
  engine::audio::AudioMixer _mixer;
  std::unique_ptr<SdlAudioDevice> _audio;
  std::unique_ptr<game::presentation::MuteChoice> _mute;
  render::TextureImage _screenshot;
  std::int64_t _framesRun = 0;
  // --record: the input and steps of every frame, and what the run started on.
  std::unique_ptr<app::sim::InputRecorder> _recorder;
  std::int32_t _recordedLevel = 0;
  std::string _recordedFingerprint;
  std::chrono::steady_clock::time_point _lastFrame;
  int _width = 0;
  int _height = 0;
  bool _quit = false;
  bool _paused = false;
};

}  // namespace app::desktop
