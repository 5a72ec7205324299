/*
 * Runs the game in a window: it boots the simulation and the renderer, then turns window events
 * into input and world steps into pictures. DrawFrame is hooked into the world's render stage, so
 * a playing frame is drawn from inside Step, while a paused one calls it directly. BootGame serves
 * both the first start and a reload; the window, ImGui layer, input source, data folder and audio
 * outlive the game it builds. Frame relies on all that Start sets up.
 */
#include "app/desktop/DesktopGame.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "app/autopilot/Autopilot.h"
#include "app/desktop/DemoInputSource.h"
#include "app/desktop/ContentProblems.h"
#include "app/desktop/ContentWatcher.h"
#include "app/desktop/Hud.h"
#include "app/desktop/ReloadErrorBanner.h"
#include "app/desktop/ImGuiLayer.h"
#include "app/desktop/RenderStageHook.h"
#include "app/desktop/SdlAudioDevice.h"
#include "app/desktop/SdlInputSource.h"
#include "app/desktop/SdlWindow.h"
#include "app/desktop/WorldPresentation.h"
#include "app/sim/ContentFingerprint.h"
#include "app/sim/InputRecorder.h"
#include "app/sim/SimRunner.h"
#include "common/LayerType.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PilotedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/settings/DataDirectory.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "engine/ui/UiCanvas.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/presentation/CueSounds.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/model/SnakeModel.h"
#include "render/FrameCapture.h"
#include "render/GlApi.h"
#include "render/OffscreenTarget.h"
#include "render/SceneRenderer.h"
#include "render/TextureLoader.h"

namespace app::desktop {

namespace {

// Counts the object itself and its whole subtree: a matching root with two matching children gives
// 3.
int CountOnLayer(const engine::core::SceneObject& object, common::LayerType layer) {
  int count = object.Layer() == static_cast<int>(layer) ? 1 : 0;
  for (const engine::core::SceneObject* child : object.Children()) count += CountOnLayer(*child, layer);
  return count;
}

}  // namespace

DesktopGame::DesktopGame(DesktopOptions options) : _options(std::move(options)) {}

DesktopGame::~DesktopGame() {
  // The audio thread stops before the mixer goes; GL objects go while their context still
  // exists; the world needs no context.
  _audio.reset();
  _captureTarget.reset();
  _presentation.reset();
  _renderer.reset();
  _imgui.reset();
  _window.reset();
  _runner.reset();
  if (_settings != nullptr) _settings->Flush();  // the last save reaches the disk before exit
  // Kept until after the flush, which may still write into this folder.
  _temporaryData.reset();
}

// Null while no booted runner exists, as after a failed reload; Frame and DrawOverlay use it to
// tell whether there is a game to step or draw.
engine::core::World* DesktopGame::World() const {
  return _runner != nullptr && _runner->IsBooted() ? &_runner->World() : nullptr;
}

// The order matters: Boot needs the window's GL context for the renderer, and StartAudio reads its
// sounds from the booted runner's content folder. Sound problems are logged and do not fail the
// start.
int DesktopGame::Start() {
  if (!OpenWindow()) return kExitNoWindow;
  if (!Boot()) return kExitContentNotLoaded;
  StartAudio();
  // Taken after loading, so the first recorded frame time leaves the loading out.
  _lastFrame = std::chrono::steady_clock::now();
  return kExitOk;
}

// Events come first, so a quit or F5 acts within the same frame. The reload comes before the size
// is tracked, so the camera of a new world has the right aspect before its first step.
void DesktopGame::Frame() {
  HandleEvents();
  if (_quit) return;
  ReloadIfAsked();
  TrackWindowSize();
  if (World() == nullptr) {
    // A reload whose content loaded but whose game did not start: only the problems show
    // until the next change.
    render::OffscreenTarget::Unbind();
    if (_captureTarget) _captureTarget->Bind();
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawOverlay();
    if (_captureTarget == nullptr) _window->Present();
    return;
  }
  if (_paused) {
    DrawFrame();  // the world stands still; the menu is drawn over its last frame
  } else {
    _runner->World().Step();  // draws at its render stage
  }
  // Paused frames count as well; frames without a world have returned above and do not.
  ++_framesRun;
  if (_recorder) _recorder->Capture(_runner->World());
  _settings->ReportFinishedSaves();
  // The clock is read before Present, so time spent waiting there counts towards the next frame.
  const auto now = std::chrono::steady_clock::now();
  _debug.RecordFrameTime(std::chrono::duration<float>(now - _lastFrame).count());
  _lastFrame = now;
  if (_captureTarget == nullptr) _window->Present();
}

int DesktopGame::Run() {
  if (const int started = Start(); started != kExitOk) return started;
  int code = kExitOk;
  while (!_quit) {
    Frame();
    // With 3 frames asked for, the picture is taken after the third counted one; quitting before
    // that ends the loop without a picture.
    if (_options.IsScreenshotRun() && _framesRun >= _options.frames) {
      code = WriteScreenshot() ? kExitOk : kExitScreenshotFailed;
      break;
    }
  }
  // A failed save sets the exit code only if nothing failed before it, so a screenshot failure is
  // not hidden.
  if (_recorder && !SaveRecording() && code == kExitOk) code = kExitRecordingFailed;
  return code;
}

// Level and fingerprint are taken once, before the first frame, because they describe the state
// the recorded input starts from; SaveRecording hands them over unchanged.
void DesktopGame::StartRecording() {
  _recorder = std::make_unique<sim::InputRecorder>();
  _recordedLevel = engine::settings::SettingsStore::Shared()->GetInt(
      game::infrastructure::LevelsMangerService::CURRENT_LEVEL_KEY, 0);
  _recordedFingerprint = sim::ContentFingerprint::Of(_runner->ContentDirectory());
}

bool DesktopGame::SaveRecording() {
  std::string problem;
  if (_recorder->Finish(_recordedLevel, _recordedFingerprint).Save(_options.recordFile, problem)) return true;
  _error = problem;
  return false;
}

bool DesktopGame::OpenWindow() {
  SdlWindow::Settings settings;
  settings.width = _options.windowWidth;
  settings.height = _options.windowHeight;
  // The window is still needed when hidden, as it carries the GL context. Without vsync an
  // offscreen run is not held to the refresh rate of the display.
  settings.hidden = _options.RendersOffscreen();
  settings.vsync = !_options.RendersOffscreen();
  std::string problem;
  _window = SdlWindow::Open(settings, problem);
  if (_window == nullptr) {
    _error = "no window can be opened (" + problem + ")";
    return false;
  }
  _imgui = std::make_unique<ImGuiLayer>(*_window);
  _input = std::make_shared<SdlInputSource>();
  // Needed this early because BootGame sizes the capture target from _width and _height.
  TrackWindowSize();
  return true;
}

void DesktopGame::ChooseDataDirectory() {
  // Playing keeps the player's progress in their own data folder; a screenshot run is a tool
  // run and gets a temporary one unless told otherwise. The folder is chosen once, so a reload
  // plays on with the same progress.
  _dataDirectory = _options.dataDirectory;
  if (!_dataDirectory.empty()) return;
  if (_options.IsScreenshotRun()) {
    _temporaryData = std::make_unique<engine::settings::TemporaryDataDirectory>();
    _dataDirectory = _temporaryData->Path();
  } else {
    _dataDirectory = engine::settings::DataDirectory::Path();
  }
}

// Holds what is done once per run and carries on across reloads: the data folder, the recorder and
// the watcher. The parts that are rebuilt belong in BootGame.
bool DesktopGame::Boot() {
  ChooseDataDirectory();
  if (!BootGame(_options.startLevelIndex)) return false;
  if (!_options.recordFile.empty()) StartRecording();
  if (_options.liveReload && !_options.IsScreenshotRun()) {
    _watcher = std::make_unique<ContentWatcher>(_runner->ContentDirectory());
    if (!_watcher->Watching())
      engine::core::Log::Warning("Content changes are not followed (F5 reloads): " + _watcher->Problem());
  }
  return true;
}

// Builds one game: the runner first, then input, renderer and presentation, and last the draw
// hook. An empty start level leaves the stored one in force. On failure it returns false with the
// reason in _error.
bool DesktopGame::BootGame(std::optional<std::int32_t> startLevelIndex) {
  sim::SimOptions simOptions;
  simOptions.contentDirectory = _options.contentDirectory;
  simOptions.startLevelIndex = startLevelIndex;
  simOptions.inputFile = _options.inputFile;
  // The runner needs some step in any case; when none is fixed, this 1/60 s gives way to measured
  // time once the world exists.
  simOptions.fixedStep = _options.EffectiveFixedStep().value_or(1.0f / 60.0f);
  simOptions.dataDirectory = _dataDirectory;

  // Saving runs in the background from here on, which is why a reload and the destructor flush
  // before they go on.
  engine::settings::SettingsStore::SetSharedSaveMode(engine::settings::SettingsStore::SaveMode::Background);
  _runner = std::make_unique<sim::SimRunner>(simOptions);
  if (!_runner->Boot()) {
    // The load error says what failed; the lines logged before it say why.
    _error = "the content cannot be loaded:";
    for (const std::string& line : _runner->Summary().errors) _error += "\n  " + line;
    return false;
  }
  engine::core::World& world = _runner->World();
  if (!_options.EffectiveFixedStep()) world.Clock().UseMeasuredTime();
  // With an input file the source stays as the runner set it. The demo source is built anew at
  // each boot, so after a reload the autopilot plays again even if the player had taken over.
  if (_options.inputFile.empty()) {
    std::shared_ptr<engine::input::IInputSource> source = _input;
    if (_options.autopilot)
      source = std::make_shared<DemoInputSource>(
          std::make_shared<engine::input::PilotedInputSource>(std::make_shared<autopilot::Autopilot>()), _input);
    world.System<engine::input::InputSystem>().SetSource(source);
  }

  // Textures get a store and registry of their own, made anew at each boot, with the texture
  // loader as the one registration made here.
  auto textures = engine::assets::ResourceStore::Create(std::make_shared<engine::assets::TypeRegistry>(),
                                                        _runner->ContentDirectory());
  render::TextureLoader::Register(*textures);
  _renderer = std::make_unique<render::SceneRenderer>(textures);
  if (!_renderer->Ready()) {
    _error = "the renderer cannot start: " + _renderer->Error();
    return false;
  }
  _presentation = std::make_unique<WorldPresentation>(_runner->ContentDirectory());
  // Made by the first boot and kept across reloads, so later boots skip this.
  if (_options.RendersOffscreen() && _captureTarget == nullptr) {
    _captureTarget = std::make_unique<render::OffscreenTarget>(_width, _height, SdlWindow::kAntiAliasingSamples);
    if (!_captureTarget->Complete()) {
      _error = "no offscreen target of " + std::to_string(_width) + " x " + std::to_string(_height) + " pixels";
      return false;
    }
  }
  _settings = engine::settings::SettingsStore::Shared();
  _bootstrapper = world.FindComponent<game::infrastructure::GameBootstrapper>();
  // The hook holds this object's address, so the object must stay in place while the world can
  // step.
  world.System<RenderStageHook>().SetDraw([this] { DrawFrame(); });
  return true;
}

void DesktopGame::ReloadIfAsked() {
  if (_watcher && _watcher->TakeSettledChange(ContentWatcher::Clock::now())) _reloadAsked = true;
  if (!_reloadAsked) return;
  // Cleared before the attempt, so a reload that fails is not tried again on every frame. F5 and a
  // file change share the flag, so both in one frame cause a single reload.
  _reloadAsked = false;
  ReloadContent();
}

bool DesktopGame::ReloadContent() {
  const std::filesystem::path content =
      _options.contentDirectory.empty() ? sim::SimRunner::BundledContentDirectory() : _options.contentDirectory;
  // Checked while the old game still exists: a broken edit leaves it playing with the problems on
  // screen, and an empty result takes down the banner of an earlier attempt.
  _contentProblems = ContentProblems::Find(content);
  if (!_contentProblems.empty()) {
    engine::core::Log::Warning("The content was not reloaded: " + _contentProblems.front());
    return false;
  }
  // The old game goes first: a game's services are reached through one registry at a time.
  // The level index is not stored again, so the current level restarts and nothing is saved.
  if (_settings != nullptr) _settings->Flush();  // the new game reads what is on disk
  _bootstrapper = nullptr;
  _run.Forget();  // it holds on to the old game's services
  _presentation.reset();
  _renderer.reset();
  _runner.reset();
  if (!BootGame(std::nullopt)) {
    // Dropped even if the runner booted and only the renderer failed, so World() is null and Frame
    // does not step a half-built game.
    _runner.reset();
    _contentProblems = {_error};
    return false;
  }
  ++_contentReloads;
  return true;
}

// Gives an empty image when there is no capture target. The target is unbound after reading, so it
// does not stay bound for whoever uses GL next.
render::TextureImage DesktopGame::CaptureFrame() const {
  if (_captureTarget == nullptr) return {};
  _captureTarget->BindForReading();
  render::TextureImage image = render::FrameCapture::Read(_width, _height);
  render::OffscreenTarget::Unbind();
  return image;
}

void DesktopGame::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    _imgui->ProcessEvent(event);
    if (event.type == SDL_QUIT) _quit = true;
    // A held key keeps sending events; taking only the first stops Escape, F1 and M from switching
    // back and forth.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) HandleKey(event.key.keysym.sym);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
        !_options.RendersOffscreen())
      SetPaused(true);
    const bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
    // A press on a panel or the menu is meant for it, not for the snake; while the game is
    // paused or a result screen is still appearing, presses go nowhere, so a tap meant for the
    // road does not land on a button that has just come up.
    const bool pressOnPanel = press && (_debug.Visible() || _paused) && ImGui::GetIO().WantCaptureMouse;
    const bool pressTooEarly = press && (_paused || (_hud.screen != HudState::Screen::None && _hud.screenAppear < 1.0f));
    // Only presses are held back. Moves and releases still pass, so a finger put down before a
    // pause can be lifted during it.
    if (!pressOnPanel && !pressTooEarly) _input->HandleEvent(event);
  }
}

void DesktopGame::HandleKey(int sdlKey) {
  if (sdlKey == SDLK_ESCAPE) SetPaused(!_paused);
  if (sdlKey == SDLK_F1) _debug.Toggle();
  // Only noted here, so the reload runs after the event queue has been emptied and not in the
  // middle of it.
  if (sdlKey == SDLK_F5) _reloadAsked = true;
  if (sdlKey == SDLK_m) ToggleMute();
}

// Once the game is quitting it can no longer be paused, though a pause can still be lifted.
void DesktopGame::SetPaused(bool paused) { _paused = paused && !_quit; }

void DesktopGame::ToggleMute() {
  // The choice is made in StartAudio; before that there is nothing to switch.
  if (_mute == nullptr) return;
  _mute->Toggle();
  // The audio thread uses the same mixer, so the change is made under the device's lock. In a
  // silent run _audio is null.
  SdlAudioDevice::Lock lock(_audio.get());
  _mixer.SetMuted(_mute->Muted());
}

// Null when the bootstrapper is gone, as between two games, or has no services to give; callers
// have to check.
game::infrastructure::ServicesHub* DesktopGame::Services() const {
  const auto* bootstrapper = _bootstrapper.Get();
  return bootstrapper != nullptr ? bootstrapper->Services() : nullptr;
}

void DesktopGame::RestartLevel() {
  if (game::infrastructure::ServicesHub* services = Services()) {
    try {
      // What "Try again" does: screens hidden, input on, the level placed afresh.
      services->Resolve<game::infrastructure::GameService>().StartGame();
    } catch (const std::exception& problem) {
      engine::core::Log::Error(std::string("the level cannot be restarted: ") + problem.what());
    }
  }
  // The pause ends whether or not the restart worked.
  SetPaused(false);
}

void DesktopGame::StartAudio() {
  std::vector<engine::assets::AssetError> problems;
  _sounds = engine::audio::SoundBank::Load(_runner->ContentDirectory() / "Configs/Sounds.json", "Configs/Sounds.json",
                                           problems);
  for (const auto& problem : problems) engine::core::Log::Error(problem.Message());
  _mute = std::make_unique<game::presentation::MuteChoice>(engine::settings::SettingsStore::Shared());
  // No lock is taken for these settings, because the device whose thread uses the mixer is opened
  // only further down.
  _mixer.SetMuted(_mute->Muted());
  _mixer.SetMasterVolume(_sounds.MasterVolume());
  _mixer.SetMusic(_sounds.Music().clip, _sounds.Music().volume);
  // Tool runs (screenshots, benchmarks) stay silent; cues still reach the mixer, unheard.
  if (_options.RendersOffscreen() || !_options.sound) return;
  std::string problem;
  _audio = SdlAudioDevice::Open(_mixer, _sounds.SampleRate(), problem);
  // Sound is optional: _audio stays null and the game goes on.
  if (_audio == nullptr) engine::core::Log::Warning("coil: playing without sound: " + problem);
}

void DesktopGame::TrackWindowSize() {
  // Pixels and window points differ on high-density screens: a window of 1280 x 720 points may
  // have 2560 x 1440 pixels. The pixels size the picture and the camera's aspect, the points go to
  // the input source. A height of zero must not reach the division below.
  _window->DrawableSize(_width, _height);
  int pointsWide = 0, pointsHigh = 0;
  _window->WindowSize(pointsWide, pointsHigh);
  _input->SetWindowSize(pointsWide, pointsHigh);
  // The visibility pass of this frame already sees the window's shape, not last frame's.
  if (engine::core::World* world = World(); world != nullptr && _width > 0 && _height > 0)
    if (engine::render::Camera* camera = engine::render::Camera::Main(*world))
      camera->SetAspect(static_cast<float>(_width) / static_cast<float>(_height));
}

// The order of the calls is the order of the layers: the scene, what the presentation adds over
// it, then the heads-up display and menus.
void DesktopGame::DrawFrame() {
  engine::core::World& world = _runner->World();
  if (_captureTarget) {
    _captureTarget->Bind();
  } else {
    render::OffscreenTarget::Unbind();
  }
  _renderer->SetShowColliders(_debug.ShowColliders());
  _presentation->Prepare(world, *_renderer);
  _renderer->Draw(world, _width, _height);
  _presentation->DrawOver(*_renderer);
  // Refreshed just before the overlay reads it. As DrawFrame normally runs inside the world's
  // step, the figures and keys are those of this step.
  UpdateHud();
  DrawOverlay();
}

void DesktopGame::UpdateHud() {
  engine::core::World& world = _runner->World();
  const engine::input::InputFrame& input = world.System<engine::input::InputSystem>().Current();
  // A scripted run takes its keys from the timeline (the window's own keys still work).
  if (!_options.inputFile.empty() && !_paused) {
    if (input.KeyWentDown(engine::input::Key::F1)) _debug.Toggle();
    if (input.KeyWentDown(engine::input::Key::M)) ToggleMute();
    // No one can click a paused script's menu: its Escape ends the run, as Quit would.
    if (input.KeyWentDown(engine::input::Key::Escape)) _quit = true;
    if (input.KeyWentDown(engine::input::Key::F5)) _reloadAsked = true;
  }
  // Cues are played only along with the update that produced them, so paused frames, which are
  // drawn without a step, play none.
  if (!_paused) {
    _run.Update(world, Services());
    PlayCues();
  }
  _progress.Update(world);
  _hud.progress = _progress.Progress();
  // Has to come before the length is set below, which is shown only while no result screen is up.
  UpdateResultScreen();
  const game::presentation::RunFigures& figures = _run.Figures();
  // Emptied first, so a level number that is missing does not leave the one of an earlier frame on
  // screen.
  _hud.levelNumber.reset();
  if (figures.levelNumber > 0) _hud.levelNumber = figures.levelNumber;
  _hud.length.reset();
  if (_hud.screen == HudState::Screen::None && _progress.Player() != nullptr) _hud.length = figures.length;
  _hud.showHint = _run.WaitingForFirstPress();
  _hud.muted = Muted();
  _hud.paused = _paused;
}

void DesktopGame::UpdateResultScreen() {
  using Outcome = game::presentation::RunWatcher::Outcome;
  switch (_run.CurrentOutcome()) {
    case Outcome::Won: _hud.screen = HudState::Screen::Victory; break;
    case Outcome::Lost: _hud.screen = HudState::Screen::Defeat; break;
    case Outcome::Playing: _hud.screen = HudState::Screen::None; break;
  }
  // Halfway through kAppearSeconds this is 0.5, and from the end on it stays at 1. HandleEvents
  // holds presses back until it gets there.
  _hud.screenAppear = std::clamp(_run.ScreenAge() / Hud::kAppearSeconds, 0.0f, 1.0f);
  _hud.figures = _run.Figures();
  _hud.defeatReason = _run.Reason();
}

void DesktopGame::PlayCues() {
  // Held for the whole batch, since the audio thread uses the mixer at the same time.
  SdlAudioDevice::Lock lock(_audio.get());
  game::presentation::PlayCueSounds(_run.Cues(), _sounds, _mixer);
}

// The draw lists decide what covers what: the heads-up display and buttons go to the background
// list behind ImGui's windows, the reload problems to the foreground list above them. Without a
// world only the pause menu and the problems can show.
void DesktopGame::DrawOverlay() {
  _imgui->BeginFrame();
  const ImGuiIO& io = ImGui::GetIO();
  ImDrawList& drawList = *ImGui::GetBackgroundDrawList();
  if (World() != nullptr) {
    const float seconds = static_cast<float>(_runner->World().Clock().Now());
    if (_options.drawHud) Hud::Draw(_hud, drawList, _imgui->DisplayFont(), io.DisplaySize.x, io.DisplaySize.y, seconds);
    // Buttons outside a result screen are drawn full size and opaque; on one they fade in together
    // with it.
    const float appear = _hud.screen == HudState::Screen::None ? 1.0f : _hud.screenAppear;
    _buttons.Draw(_runner->World(), drawList, _imgui->DisplayFont(), io.DisplaySize.x, io.DisplaySize.y, appear);
    const float unit = engine::ui::UiCanvas::Scale(io.DisplaySize.x, io.DisplaySize.y);
    if (_debug.Visible()) _debug.Draw(DebugStats(), unit, (Hud::kTopUnits + 12.0f) * unit);
  }
  if (_paused) DrawPauseMenu();
  if (!_contentProblems.empty())
    ReloadErrorBanner::Draw(_contentProblems, *ImGui::GetForegroundDrawList(), _imgui->DisplayFont(), io.DisplaySize.x,
                            io.DisplaySize.y);
  _imgui->EndFrame();
}

void DesktopGame::DrawPauseMenu() {
  const ImGuiIO& io = ImGui::GetIO();
  const float unit = engine::ui::UiCanvas::Scale(io.DisplaySize.x, io.DisplaySize.y);
  // Added to the background list after the heads-up display and buttons, so it dims them but not
  // the menu window.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize, IM_COL32(10, 12, 30, 150));
  // The pivot of one half centres the window whatever size it takes, and setting it on every frame
  // follows a resized window.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::PushFont(_imgui->DisplayFont());
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Paused", nullptr, kFlags)) {
    ImGui::SetWindowFontScale(unit * 0.9f);
    const ImVec2 button(520.0f * unit, 0.0f);
    if (ImGui::Button("Resume", button)) SetPaused(false);
    if (ImGui::Button("Restart level", button)) RestartLevel();
    if (ImGui::Button(Muted() ? "Unmute (M)" : "Mute (M)", button)) ToggleMute();
    // The option is tested first, so without it the button is not even drawn.
    if (_options.offersQuit && ImGui::Button("Quit", button)) _quit = true;
  }
  // ImGui requires End even when Begin returned false, and the pushed font has to be popped on
  // that path too.
  ImGui::End();
  ImGui::PopFont();
}

DebugPanel::Stats DesktopGame::DebugStats() const {
  DebugPanel::Stats stats;
  stats.sceneObjects = _runner->World().ObjectCount();
  // Without a player snakeNodes stays empty, which the panel shows as "no snake", distinct from a
  // count of 0.
  if (const engine::core::SceneObject* player = _progress.Player()) {
    const auto* controller = player->GetComponent<game::snake::control::SnakeController>();
    if (controller != nullptr && controller->Model() != nullptr) {
      stats.snakeNodes = static_cast<int>(controller->Model()->Nodes().size());
    } else {
      // With no model to ask, the parts are counted in the scene tree by their layer.
      stats.snakeNodes = CountOnLayer(*player, common::LayerType::SnakePart);
    }
  }
  // These belong to the picture just drawn, as the overlay comes after the renderer within
  // DrawFrame.
  const auto& drawn = _renderer->LastStats();
  stats.drawCalls = drawn.drawCalls;
  stats.triangles = drawn.triangles;
  stats.colliderLines = drawn.lines;
  return stats;
}

// The image stays in _screenshot after writing; if the file cannot be written, _error takes the
// reason and Run returns its screenshot failure code.
bool DesktopGame::WriteScreenshot() {
  _screenshot = CaptureFrame();
  return render::FrameCapture::WritePng(_screenshot, _options.screenshotFile, _error);
}

}  // namespace app::desktop
