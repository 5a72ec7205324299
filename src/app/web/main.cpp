// coil-web: the game in a web page. The page (index.html) mounts the persistent storage and
// starts this; frames then run from the browser's animation-frame callback, so nothing here
// ever blocks the page.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/SdlWindow.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebFrameTimes.h"
#include "app/web/WebStateReport.h"
#include "engine/settings/SettingsStore.h"

namespace {

// Where the page mounts the browser's persistent storage (IDBFS) and where the data file
// puts the bundled content.
constexpr const char* kPersistentDirectory = "/persistent";
constexpr const char* kContentDirectory = "/content";

std::unique_ptr<app::desktop::DesktopGame> webGame;
app::web::WebCanvas canvas;
app::web::WebFrameTimes frameTimes;
bool firstFrameShown = false;

void ShowFailure(const std::string& message) {
  EM_ASM({ Module.coilFail(UTF8ToString($0)); }, message.c_str());
}

void RunFrame() {
  const double start = emscripten_get_now();
  canvas.Follow(*webGame->Window());
  webGame->Frame();
  frameTimes.Record(emscripten_get_now() - start);
  if (!firstFrameShown) {
    firstFrameShown = true;
    EM_ASM({ Module.coilFirstFrame(); });
  }
}

// Every completed save goes on to the browser's storage; the page queues the copies so that
// one is in flight at a time and the last save always follows.
void PersistAfterEachSave() {
  engine::settings::SettingsStore::Shared()->SetSaveCompletedHandler([](bool written) {
    if (written) EM_ASM({ Module.coilPersist(); });
  });
}

}  // namespace

extern "C" {

// window.coil.state(): the game's state as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* coil_state() {
  static std::string text;
  app::sim::SimRunner* runner = webGame != nullptr ? webGame->Runner() : nullptr;
  text = runner != nullptr ? app::web::WebStateReport::Describe(*runner).dump() : "null";
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int coil_frame_count() { return static_cast<int>(frameTimes.Count()); }
EMSCRIPTEN_KEEPALIVE double coil_frame_time(int index) { return frameTimes.At(static_cast<std::size_t>(index)); }

}  // extern "C"

int main() {
  app::desktop::DesktopOptions options;
  options.contentDirectory = kContentDirectory;
  options.dataDirectory = kPersistentDirectory;
  options.offersQuit = false;
  options.liveReload = false;  // the packed content never changes under a page
  options.sound = false;       // see DesktopOptions::sound
  app::web::WebCanvas::PixelSize(options.windowWidth, options.windowHeight);
  webGame = std::make_unique<app::desktop::DesktopGame>(options);
  if (webGame->Start() != app::desktop::DesktopGame::kExitOk) {
    ShowFailure(webGame->Error());
    return 1;
  }
  PersistAfterEachSave();
  // 0 frames per second: the browser's animation-frame callback paces the loop.
  emscripten_set_main_loop(RunFrame, 0, false);
  return 0;
}
