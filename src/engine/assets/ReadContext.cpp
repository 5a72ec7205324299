/*
 * Tracks where in a JSON document the reader stands and collects what it finds there: errors,
 * warnings and references to resolve later. PathScope objects push a key or index on construction
 * and pop it on destruction, so the step stack mirrors the nesting of the reading code. Paths are
 * turned into text only when a message or reference needs one, from the base path plus the steps.
 * BeginOwner marks a depth in that stack, from which the slot paths of references are counted.
 */
#include "engine/assets/ReadContext.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/TemplateNode.h"
#include "engine/assets/TypeRegistry.h"

namespace engine::assets {

namespace {

// Appends "/" and the segment escaped as a JSON pointer token, in place (building the piece
// as a temporary and prepending "/" to it trips g++ 12's -Wrestrict in optimised builds). The
// parts between escapes go in whole: keys rarely hold '~' or '/'.
void AppendSegment(std::string& path, std::string_view segment) {
  // The key "a/b~c" comes out as "/a~1b~0c". One pass over the source text means the '~' of an
  // inserted escape is never escaped again.
  path += '/';
  std::size_t start = 0;
  for (std::size_t at = 0; at < segment.size(); ++at) {
    if (segment[at] != '~' && segment[at] != '/') continue;
    path.append(segment.substr(start, at - start)).append(segment[at] == '~' ? "~0" : "~1");
    start = at + 1;
  }
  path.append(segment.substr(start));
}

}  // namespace

ReadContext::ReadContext(const TypeRegistry& registry, IAssetLoader* assets, std::string file, std::string basePath)
    : _registry(registry), _assets(assets), _file(std::move(file)), _basePath(std::move(basePath)) {}

const LayerNames& ReadContext::Layers() const { return _registry.Layers(); }

// Clears the steps as well, so scopes still open at this point find the stack empty when they end.
void ReadContext::SetLocation(std::string_view file, std::string_view basePath) {
  _file.assign(file);
  _basePath.assign(basePath);
  _steps.clear();
}

ReadContext::PathScope::PathScope(ReadContext& context, std::string_view key) : _context(context) {
  _context._steps.push_back({key, 0, false});
}

ReadContext::PathScope::PathScope(ReadContext& context, std::size_t index) : _context(context) {
  _context._steps.push_back({{}, index, true});
}

ReadContext::PathScope::~PathScope() {
  if (_context._steps.empty()) return;  // the location was switched inside the step
  _context._steps.pop_back();
}

void ReadContext::AppendSteps(std::string& out, std::size_t first) const {
  for (std::size_t i = first; i < _steps.size(); ++i) {
    const Step& step = _steps[i];
    if (!step.isIndex) {
      AppendSegment(out, step.key);
      continue;
    }
    // Room for the 20 digits of the largest 64-bit index. to_chars writes no terminator, so the
    // length comes from the returned pointer.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, step.index);
    AppendSegment(out, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  }
}

std::string ReadContext::JsonPath() const {
  std::string path = _basePath;
  AppendSteps(path, 0);
  return path;
}

void ReadContext::Fail(std::string problem) { _errors.push_back({_file, JsonPath(), std::move(problem)}); }

void ReadContext::Warn(std::string problem) { _warnings.push_back({_file, JsonPath(), std::move(problem)}); }

// Adds the findings of an earlier check to this context without reading again. The references are
// copied, so `checked` can be replayed repeatedly; with an offset of 3, a reference recorded in
// scope 1 lands in scope 4.
void ReadContext::Replay(const CheckedComponent& checked, int scopeOffset) {
  _warnings.insert(_warnings.end(), checked.warnings.begin(), checked.warnings.end());
  for (const PendingReference& reference : checked.references) {
    _references.push_back(reference);
    _references.back().scope += scopeOffset;
  }
}

const EnumType* ReadContext::FindEnum(std::type_index type) const { return _registry.FindEnum(type); }

std::string ReadContext::ClassNameOf(std::type_index type, std::string_view fallback) const {
  return _registry.NameOf(type, fallback);
}

// Call this when the steps lead to the owner itself: the current depth becomes the start of its
// slot paths. With two steps open here, a later third step "target" gives the slot "/target".
void ReadContext::BeginOwner(const void* owner) {
  _slotOwner = owner;
  _slotBase = _steps.size();
}

std::string ReadContext::SlotPath() const {
  std::string path;
  // The stack can be shorter than the recorded base, for instance after SetLocation; the slot path
  // is then empty.
  AppendSteps(path, std::min(_slotBase, _steps.size()));
  return path;
}

// Removes references recorded earlier for the current slot of the current owner, so a value read
// again does not leave the old one pending.
void ReadContext::DropReferencesHere(bool includeNested) {
  const std::string here = SlotPath();
  std::erase_if(_references, [&](const PendingReference& r) {
    if (r.slotOwner != _slotOwner) return false;
    if (r.slotField == here) return true;
    // The '/' test keeps siblings apart: for "/slots" it drops "/slots/0" but not "/slotsExtra".
    // At the owner itself the slot path is empty and every reference below it goes.
    return includeNested && r.slotField.size() > here.size() && r.slotField.compare(0, here.size(), here) == 0 &&
           r.slotField[here.size()] == '/';
  });
}

// Overwrites the location fields from the current state, so the caller fills in only the target
// and the callbacks, and must call while the field's step is still open.
void ReadContext::AddReference(PendingReference reference) {
  reference.file = _file;
  reference.jsonPath = JsonPath();
  reference.scope = _scope;
  reference.slotOwner = _slotOwner;
  reference.slotField = SlotPath();
  _references.push_back(std::move(reference));
}

// Null always comes with an error recorded at the current path, so callers need not report it
// again.
std::shared_ptr<const void> ReadContext::LoadErased(std::type_index type, const std::string& path) {
  if (_assets == nullptr) {
    Fail("asset \"" + path + "\" cannot be loaded here (no resource store)");
    return nullptr;
  }
  std::string error;
  auto asset = _assets->LoadErased(type, path, error);
  if (asset == nullptr) Fail(error);
  return asset;
}

// Checks the path now but leaves the loading to the holder of the returned pointer. `failed` is
// only ever set to true, so the caller must initialise it.
std::weak_ptr<IAssetLoader> ReadContext::LoaderForLater(const std::string& path, bool& failed) {
  if (_assets == nullptr) {
    Fail("asset \"" + path + "\" cannot be loaded here (no resource store)");
    failed = true;
    return {};
  }
  if (const std::string problem = _assets->ProblemBeforeLoading(path); !problem.empty()) {
    Fail(problem);
    failed = true;
    return {};
  }
  return _assets->SharedLoader();
}

std::string DescribeJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string text = value.get<std::string>();
      // Keeps messages short: a 41-byte string shows its first 40 bytes and "...".
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "a string \"" + text + "\"";
    }
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + value.dump();
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

}  // namespace engine::assets
