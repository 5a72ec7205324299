/*
 * Boots the game scene from a private copy of the content fixture and gives tests short ways to
 * drive and inspect it. Construction copies the content, so a case can rewrite or remove files and
 * store a level index before Boot builds the asset store and the world. After that StartAnalytics
 * and Step move the game on, and the accessors reach its services by going from the world to the
 * bootstrapper, on to its hub and to the service asked for. The world, the data directory and the
 * SDK's static state are what the methods share, so nearly everything past the preparation calls
 * needs a Boot that returned true.
 */
#include "GameSceneFixture.h"

#include <fstream>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/configs/ConfigTypes.h"
#include "game/infrastructure/InfrastructureTypes.h"
#include "game/ui/screens/ScreenTypes.h"

namespace coiltest {

namespace {

// Builds a new registry on each call, so no registration carries over from one booted world to the
// next.
std::shared_ptr<engine::assets::TypeRegistry> MakeRegistry() {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::assets::RegisterEngineTypes(*registry);
  engine::cameras::RegisterCameraTypes(*registry);
  game::configs::RegisterConfigTypes(*registry);
  game::infrastructure::RegisterInfrastructureTypes(*registry);
  game::ui::screens::RegisterScreenTypes(*registry);
  return registry;
}

}  // namespace

// The header declares data ahead of content, so the directory already exists when its path is used
// here.
GameSceneFixture::GameSceneFixture() : content(data.Path() / "content") {
  engine::analytics::AnalyticsSdk::Reset();
  std::filesystem::copy(std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures/content", content,
                        std::filesystem::copy_options::recursive);
}

// The world goes first, so whatever its components still do with the SDK while being destroyed
// happens before the reset.
GameSceneFixture::~GameSceneFixture() {
  world.reset();
  engine::analytics::AnalyticsSdk::Reset();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before Boot reads it. The directory must exist already, as a stream creates no directories.
void GameSceneFixture::WriteContent(const std::string& path, std::string_view text) {
  std::ofstream(content / path, std::ios::trunc) << text;
}

void GameSceneFixture::RemoveContent(const std::string& path) { std::filesystem::remove(content / path); }

void GameSceneFixture::StoreLevelIndex(int index) {
  engine::settings::SettingsStore::Shared()->SetInt(game::infrastructure::LevelsMangerService::CURRENT_LEVEL_KEY,
                                                    index);
}

// Store and input source are handed over before the scene loads, so components created during
// loading can use them. True means only that the scene loaded: without the game configuration it
// is still true, yet the bootstrapper has no services.
bool GameSceneFixture::Boot() {
  store = engine::assets::ResourceStore::Create(MakeRegistry(), content);
  world = std::make_unique<engine::core::World>();
  world->System<engine::assets::AssetServices>().SetStore(store);
  world->System<engine::input::InputSystem>().SetSource(input);
  return engine::assets::SceneLoader(store, *world).LoadScene(0) != nullptr;
}

void GameSceneFixture::StartAnalytics() { world->System<engine::analytics::AnalyticsSystem>(); }

void GameSceneFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) world->Step();
}

game::infrastructure::GameBootstrapper& GameSceneFixture::Bootstrapper() const {
  return *world->FindComponent<game::infrastructure::GameBootstrapper>();
}

// Services() is null when start-up stopped early. Such a case must look at the bootstrapper's
// pointer itself, since this dereferences it.
game::infrastructure::ServicesHub& GameSceneFixture::Hub() const { return *Bootstrapper().Services(); }

game::infrastructure::GameService& GameSceneFixture::Game() const {
  return Hub().Resolve<game::infrastructure::GameService>();
}

game::infrastructure::LevelsMangerService& GameSceneFixture::Levels() const {
  return Hub().Resolve<game::infrastructure::LevelsMangerService>();
}

game::infrastructure::InputService& GameSceneFixture::Input() const {
  return Hub().Resolve<game::infrastructure::InputService>();
}

game::infrastructure::ScreenService& GameSceneFixture::Screens() const {
  return Hub().Resolve<game::infrastructure::ScreenService>();
}

// The root must exist, as the lookup result is used unchecked. Children on their way out may still
// be listed, hence the filter.
std::vector<std::string> GameSceneFixture::LiveChildNames(const char* rootName, bool shownOnly) const {
  std::vector<std::string> names;
  for (const engine::core::SceneObject* child : world->FindObject(rootName)->Children())
    if (!child->IsBeingDestroyed() && (!shownOnly || child->ActiveSelf())) names.push_back(child->Name());
  return names;
}

std::vector<std::string> GameSceneFixture::LevelNames() const { return LiveChildNames("GameRoot", false); }

// Screens built ahead wait switched off under the UI root until they are shown.
std::vector<std::string> GameSceneFixture::ScreenNames() const { return LiveChildNames("UI", true); }

int GameSceneFixture::StoredLevelIndex() const {
  // A store of its own reads what is on disk, not what the game's store remembers.
  engine::settings::SettingsStore onDisk(data.Path() / engine::settings::SettingsStore::kFileName);
  const std::string_view key = game::infrastructure::LevelsMangerService::CURRENT_LEVEL_KEY;
  // Asking HasKey first keeps an absent key apart from a stored 0, which is a real level index.
  return onDisk.HasKey(key) ? onDisk.GetInt(key) : -1;
}

std::vector<GameSceneFixture::Report> GameSceneFixture::Reports() const {
  return engine::analytics::AnalyticsSdk::Reports();
}

// The first live button of that name decides the result: if it refuses the click, later ones of
// the same name are not tried.
bool GameSceneFixture::ClickButton(std::string_view name) const {
  std::vector<engine::ui::Button*> buttons;
  world->FindComponents(buttons);
  for (engine::ui::Button* button : buttons)
    if (button->Object().Name() == name && !button->Object().IsBeingDestroyed()) return button->Click();
  return false;
}

}  // namespace coiltest
