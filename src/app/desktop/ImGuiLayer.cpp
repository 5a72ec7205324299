/*
 * Sets up Dear ImGui on an SDL window with OpenGL 3, chooses the large display font and brackets
 * each frame's UI. Window events are passed in as they come, widgets and draw lists are filled
 * between BeginFrame and EndFrame, and EndFrame draws the result into the current GL context.
 */
#include "app/desktop/ImGuiLayer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

#include "app/desktop/SdlWindow.h"
#include "render/ShaderProgram.h"

namespace app::desktop {

namespace {

// A clear sans-serif face from Debian's fonts-dejavu-core; ImGui's own bitmap font otherwise.
constexpr const char* kDisplayFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

ImGuiLayer::ImGuiLayer(SdlWindow& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the panel's layout is not worth a file in the working folder
  ImGui::StyleColorsDark();
  io.Fonts->AddFontDefault();
  std::error_code ignored;
  // ImGui asserts on a font file it cannot open, so the file is checked first; the error_code
  // overload turns a failed lookup into false instead of an exception.
  if (std::filesystem::is_regular_file(kDisplayFontFile, ignored))
    _displayFont = io.Fonts->AddFontFromFileTTF(kDisplayFontFile, kDisplayFontPixels);
  if (_displayFont == nullptr) {
    ImFontConfig config;
    config.SizePixels = kDisplayFontPixels;
    _displayFont = io.Fonts->AddFontDefault(&config);
  }
  ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
  ImGui_ImplOpenGL3_Init(render::ShaderProgram::VersionLine());
}

ImGuiLayer::~ImGuiLayer() {
  // The back ends keep their state in the ImGui context, so they shut down before it is destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void ImGuiLayer::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace app::desktop
