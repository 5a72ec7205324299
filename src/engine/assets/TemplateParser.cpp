/*
 * Flattens a JSON template into a pre-order list of nodes and has it checked before handing it
 * out. Parse walks the document recursively: a plain entry becomes one node in ParseObject, while
 * an entry with a "template" key gets a loaded template's nodes copied in by ExpandInstance; both
 * then read placement, components and children. Nodes refer to each other by index, since the list
 * grows during the walk. Problems collect in _context at the place the scoped `at` objects mark,
 * so parsing goes on past most of them. Parse moves the node list away at the end, so a parser
 * serves one document.
 */
#include "engine/assets/TemplateParser.h"

#include <algorithm>
#include <initializer_list>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/NameSuggester.h"
#include "engine/assets/ReferencePath.h"

namespace engine::assets {

using Json = nlohmann::json;

namespace {

// The keys an entry of a template file may hold; each kind of entry allows some of them.
enum class Key { Template, Name, Active, Layer, Position, Rotation, Scale, Components, Children, Overrides, Type, Enabled, Fields };
// Counts the enumerators of Key, whose order kKeyNames must follow: Key::Layer is 3, and
// kKeyNames[3] is "layer".
constexpr std::size_t kKeyCount = 13;
constexpr std::string_view kKeyNames[kKeyCount] = {"template", "name",       "active",   "layer",     "position",
                                                   "rotation", "scale",      "components", "children", "overrides",
                                                   "type",     "enabled",    "fields"};

// Listed in the order that messages name them.
constexpr std::initializer_list<Key> kObjectKeys = {Key::Name,     Key::Active, Key::Layer,      Key::Position,
                                                    Key::Rotation, Key::Scale,  Key::Components, Key::Children};
constexpr std::initializer_list<Key> kInstanceKeys = {Key::Template, Key::Name,       Key::Active,   Key::Layer,
                                                      Key::Position, Key::Rotation,   Key::Scale,    Key::Components,
                                                      Key::Children, Key::Overrides};
// What an override of a bare object path may set; a component's values need a key that names the
// component.
constexpr std::initializer_list<Key> kPlacementKeys = {Key::Name,     Key::Active, Key::Layer,
                                                       Key::Position, Key::Rotation, Key::Scale};
constexpr std::initializer_list<Key> kComponentKeys = {Key::Type, Key::Enabled, Key::Fields};

std::string_view NameOf(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::string ListOf(std::initializer_list<Key> keys) {
  std::string list;
  for (Key k : keys) list.append(list.empty() ? "" : ", ").append(NameOf(k));
  return list;
}

}  // namespace

// The values of one entry's known keys, found in one pass over its members; every other key
// is recorded as a problem, in the order the entry's members come.
class TemplateParser::Members {
 public:
  // Keeps pointers into `object` instead of copies, so the entry has to outlive its Members.
  Members(const Json& object, std::initializer_list<Key> allowed, const char* what, ReadContext& context) {
    for (const auto& member : object.items()) {
      const std::string& key = member.key();
      const auto known = std::find_if(allowed.begin(), allowed.end(), [&](Key k) { return NameOf(k) == key; });
      if (known != allowed.end()) {
        _values[static_cast<std::size_t>(*known)] = &member.value();
        continue;
      }
      // The location moves onto the unknown key for the message. Suggestions come from the allowed
      // keys alone, so a misspelt key is not answered with one that is illegal in this kind of
      // entry.
      auto at = context.At(key);
      std::vector<std::string> names;
      for (Key k : allowed) names.emplace_back(NameOf(k));
      const std::string hint = NameSuggester::Closest(key, names);
      context.Fail("unknown key \"" + key + "\" of " + what +
                   (hint.empty() ? " (expected " + ListOf(allowed) + ")" : " (did you mean \"" + hint + "\"?)"));
    }
  }

  // The value of `key`, or null when the entry does not hold it.
  const Json* operator[](Key key) const { return _values[static_cast<std::size_t>(key)]; }

 private:
  const Json* _values[kKeyCount] = {};
};

namespace {

std::string JoinMessages(const std::vector<AssetError>& errors) {
  std::string joined;
  for (const auto& error : errors) joined += (joined.empty() ? "" : "; ") + error.Message();
  return joined;
}

}  // namespace

// Euler degrees: any angle turns, but past a whole turn it is almost certainly a typo.
const FieldRange TemplateParser::kRotationRange = FieldRange::Any().Usually(-360, 360);
// A negative scale turns colliders and ground inside out; 0 hides an object for good.
const FieldRange TemplateParser::kScaleRange = FieldRange::AtLeast(0).UsuallyAbove(0);

// The source is kept by reference and must outlive the parser, since Parse writes errors and
// warnings back into it.
TemplateParser::TemplateParser(AssetSource& source)
    : _source(source), _context(source.store.Registry(), &source.store, source.file) {}

std::shared_ptr<const Template> TemplateParser::Parse(const Json& document) {
  // Compares addresses, not contents: an equal document stored elsewhere is not kept alive by
  // _source.document.
  _sharesDocument = _source.document != nullptr && _source.document.get() == &document;
  if (!document.is_object()) {
    _context.Fail("a template is an object with \"name\", \"components\" and \"children\", found " +
                  DescribeJson(document));
  } else {
    const int root = document.contains("template") ? ExpandInstance(document, -1) : ParseObject(document, -1);
    // A root that is itself an instance keeps the name of the template it includes. When its
    // expansion failed, root is -1 and there is no node to name.
    if (root == 0 && !document.contains("name") && !document.contains("template"))
      _nodes[0].name = DefaultName(_source.path);
  }
  // Check reads with a context of its own, so what this parser's context collected has to be
  // handed over separately.
  _source.errors.insert(_source.errors.end(), _context.Errors().begin(), _context.Errors().end());
  if (_source.warnings != nullptr)
    _source.warnings->insert(_source.warnings->end(), _context.Warnings().begin(), _context.Warnings().end());
  // Empty when the document is no object or the root instance could not be expanded; the error is
  // already recorded.
  if (_nodes.empty()) return nullptr;
  // Field values are checked even after a structural problem, so one pass reports them all.
  auto loaded = std::make_shared<Template>(_source.path, std::move(_nodes), _source.store.SharedRegistry(),
                                           _source.store.weak_from_this());
  std::vector<AssetError> problems = loaded->Check(_source.warnings);
  _source.errors.insert(_source.errors.end(), problems.begin(), problems.end());
  // Judged on the source's whole error list, so a structural problem withholds the template even
  // when Check finds nothing.
  return _source.errors.empty() ? loaded : nullptr;
}

// While the document is shared, `part` must lie inside it: the pointer returned aims at `part` but
// owns a share of the whole document. One layer kept alive therefore keeps the entire document in
// memory.
std::shared_ptr<const Json> TemplateParser::Share(const Json& part) const {
  // A part of the loaded document is kept by keeping the document; any other value is copied.
  if (_sharesDocument) return std::shared_ptr<const Json>(_source.document, &part);
  return std::make_shared<const Json>(part);
}

const SharedText& TemplateParser::FileText() {
  if (_fileText.Text() != _context.File()) _fileText = SharedText(_context.File());
  return _fileText;
}

// "Templates/Props/Gate" gives "Gate"; a path without a slash comes back whole.
std::string TemplateParser::DefaultName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appending keeps pre-order only if the parent is already in the list and its earlier children are
// complete. The push can reallocate, so no reference to a node may be held across this call.
int TemplateParser::AddNode(TemplateNode node, int parent) {
  const int index = static_cast<int>(_nodes.size());
  node.parent = parent;
  _nodes.push_back(std::move(node));
  if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].children.push_back(index);
  return index;
}

int TemplateParser::ParseObject(const Json& entry, int parent) {
  const Members members(entry, kObjectKeys, "an object", _context);
  TemplateNode node;
  // Stays when the entry has no "name", except on the root, which Parse then names after the path.
  node.name = "Object";
  ReadPlacement(members, node);
  // Added before its contents are read, because children need this index as their parent and must
  // come after it.
  const int index = AddNode(std::move(node), parent);
  ReadContents(members, index);
  return index;
}

// Adds to what the node already holds, so on an instance's root these components and children
// follow the included ones. It takes an index because reading children grows _nodes.
void TemplateParser::ReadContents(const Members& members, int node) {
  if (const Json* components = members[Key::Components]) {
    auto at = _context.At("components");
    ReadComponents(*components, node);
  }
  if (const Json* children = members[Key::Children]) {
    auto at = _context.At("children");
    ReadChildren(*children, node);
  }
}

// Changes only what the entry has keys for. That lets one method fill a new node, adjust an
// instance's root and apply an object override: absent keys leave the default or the included
// value.
void TemplateParser::ReadPlacement(const Members& members, TemplateNode& node) {
  if (const Json* name = members[Key::Name]) {
    auto at = _context.At("name");
    FieldCodec<std::string>::Read(*name, node.name, _context);
  }
  if (const Json* active = members[Key::Active]) {
    auto at = _context.At("active");
    FieldCodec<bool>::Read(*active, node.active, _context);
  }
  if (const Json* layer = members[Key::Layer]) {
    auto at = _context.At("layer");
    LayerIndexCodec::Read(*layer, node.layer, _context);
  }
  if (const Json* position = members[Key::Position]) {
    auto at = _context.At("position");
    FieldCodec<common::Vec3>::Read(*position, node.position, _context);
  }
  if (const Json* rotation = members[Key::Rotation]) {
    auto at = _context.At("rotation");
    // A value that failed to read is not range-checked as well, which would report it twice. The
    // check looks at the written numbers because the stored rotation no longer shows them: 370
    // degrees turns an object just as 10 does.
    const std::size_t before = _context.Errors().size();
    FieldCodec<common::Quat>::Read(*rotation, node.rotation, _context);
    if (_context.Errors().size() == before) CheckNumbersInRange(kRotationRange, *rotation, _context);
  }
  if (const Json* scale = members[Key::Scale]) {
    auto at = _context.At("scale");
    const std::size_t before = _context.Errors().size();
    FieldCodec<common::Vec3>::Read(*scale, node.scale, _context);
    if (_context.Errors().size() == before) CheckNumbersInRange(kScaleRange, *scale, _context);
  }
}

// A component whose type is missing, unknown or abstract is reported and left out, and the rest of
// the list is still read. Nodes thus hold only components with a type, which Check and
// instantiation use without testing for null.
void TemplateParser::ReadComponents(const Json& list, int node) {
  if (!list.is_array()) {
    _context.Fail("expected an array of components, found " + DescribeJson(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto at = _context.At(i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      _context.Fail("expected a component {\"type\": ..., \"fields\": {...}}, found " + DescribeJson(entry));
      continue;
    }
    const Members members(entry, kComponentKeys, "a component", _context);
    TemplateComponent component;
    component.file = FileText();
    component.jsonPath = SharedText(_context.JsonPath());
    {
      auto typeAt = _context.At("type");
      std::string typeName;
      if (members[Key::Type] == nullptr) {
        _context.Fail("the component has no \"type\"");
        continue;
      }
      FieldCodec<std::string>::Read(*members[Key::Type], typeName, _context);
      component.type = _source.store.Registry().FindComponent(typeName);
      if (component.type == nullptr) {
        if (!typeName.empty())
          _context.Fail("unknown component \"" + typeName + "\"" +
                        NameSuggester::Hint(typeName, _source.store.Registry().ComponentNames()));
        continue;
      }
      if (component.type->IsAbstract()) {
        _context.Fail("the component class \"" + typeName + "\" is abstract and cannot be added");
        continue;
      }
    }
    if (const Json* enabled = members[Key::Enabled]) {
      auto enabledAt = _context.At("enabled");
      FieldCodec<bool>::Read(*enabled, component.enabled, _context);
    }
    if (const Json* fields = members[Key::Fields]) {
      auto fieldsAt = _context.At("fields");
      if (!fields->is_object()) {
        _context.Fail("expected an object of field values, found " + DescribeJson(*fields));
      } else {
        // Scope 0 is this file's root; ExpandInstance shifts it when another template includes
        // this one.
        component.layers.push_back({Share(*fields), FileText(), SharedText(_context.JsonPath()), 0});
      }
    }
    // Also reached after a malformed "enabled" or "fields", so references to this component can
    // still be resolved in the check.
    _nodes[static_cast<std::size_t>(node)].components.push_back(std::move(component));
  }
}

// Each child is added with its whole subtree before the next one starts, which keeps subtrees
// contiguous. The mere presence of "template" makes a child an instance.
void TemplateParser::ReadChildren(const Json& list, int node) {
  if (!list.is_array()) {
    _context.Fail("expected an array of child objects, found " + DescribeJson(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto at = _context.At(i);
    const Json& child = list[i];
    if (!child.is_object()) {
      _context.Fail("expected a child object, found " + DescribeJson(child));
    } else if (child.contains("template")) {
      ExpandInstance(child, node);
    } else {
      ParseObject(child, node);
    }
  }
}

// Copies the named template's nodes to the end of the list, then applies this entry's placement,
// contents and overrides to the copy. Returns the index of the copied root, or -1 when nothing was
// added. The caller must have checked that the entry holds "template", since its value is used
// here without a null test.
int TemplateParser::ExpandInstance(const Json& entry, int parent) {
  const Members members(entry, kInstanceKeys, "a template instance", _context);
  std::shared_ptr<const Template> nested;
  {
    auto at = _context.At("template");
    std::string path;
    const std::size_t problemsBefore = _context.Errors().size();
    FieldCodec<std::string>::Read(*members[Key::Template], path, _context);
    if (_context.Errors().size() != problemsBefore) return -1;
    std::vector<AssetError> errors;
    // The static cast relies on typeid(Template) being what this same call asks for. Errors go to
    // a local list, to become one message at this place.
    nested = std::static_pointer_cast<const Template>(_source.store.TryLoadErased(typeid(Template), path, errors));
    if (nested == nullptr) {
      // One broken template placed many times is one problem of this file, told once.
      if (!_brokenTemplates.insert(path).second) return -1;
      // A problem of the inclusion itself (a cycle, a bad path) has no file of its own.
      const bool own = errors.size() == 1 && errors.front().file.empty();
      _context.Fail(own ? errors.front().problem : "cannot load template \"" + path + "\": " + JoinMessages(errors));
      return -1;
    }
  }
  // Indices inside the nested template count from its own root, and adding the offset rebases
  // them. With 5 nodes already present, nested node 2 with parent 1 lands at 7 with parent 6.
  const int offset = static_cast<int>(_nodes.size());
  _nodes.reserve(_nodes.size() + nested->Nodes().size());
  for (const TemplateNode& source : nested->Nodes()) {
    TemplateNode copy = source;
    copy.parent = source.parent < 0 ? parent : source.parent + offset;
    for (int& child : copy.children) child += offset;
    for (auto& component : copy.components) {
      // Offsets add up over nesting levels: a layer included at 2 in a template that is itself
      // included at 5 goes from scope 0 to 2 to 7.
      for (auto& layer : component.layers) layer.scope += offset;
      component.checkedOffset += offset;
    }
    _nodes.push_back(std::move(copy));
  }
  if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].children.push_back(offset);
  // This reference holds because ReadPlacement adds no nodes.
  ReadPlacement(members, _nodes[static_cast<std::size_t>(offset)]);
  // Additions and overrides written here resolve their references from this file's root.
  ReadContents(members, offset);
  // Applied after the contents, so an override can also match a component this entry added to the
  // root.
  if (const Json* overrides = members[Key::Overrides]) {
    auto at = _context.At("overrides");
    ReadOverrides(*overrides, offset, *nested);
  }
  return offset;
}

void TemplateParser::ReadOverrides(const Json& overrides, int instanceRoot, const Template& nested) {
  if (!overrides.is_object()) {
    _context.Fail("expected an object of overrides {\"Path#Component\": {...}}, found " + DescribeJson(overrides));
    return;
  }
  // nlohmann::json sorts members by key, so overrides apply in key order, not file order. When two
  // keys match the same component, the one that sorts later is read last.
  for (const auto& [key, value] : overrides.items()) {
    auto at = _context.At(key);
    if (!value.is_object()) {
      _context.Fail("expected an object of values to override, found " + DescribeJson(value));
      continue;
    }
    ApplyOverride(key, value, instanceRoot, nested);
  }
}

// The key picks the target: "Door#Light" adds a layer to a component of the object Door, while
// "Door" alone changes that object's placement.
void TemplateParser::ApplyOverride(const std::string& key, const Json& value, int instanceRoot,
                                   const Template& nested) {
  const ReferencePath target = ReferencePath::Parse(key);
  const int node = ReferencePath::FindNode(_nodes, instanceRoot, target.objectPath);
  if (node < 0) {
    _context.Fail("there is no object \"" + target.objectPath + "\" in template \"" + nested.Path() + "\"");
    return;
  }
  TemplateNode& object = _nodes[static_cast<std::size_t>(node)];
  if (target.component.empty()) {
    ReadPlacement(Members(value, kPlacementKeys, "an object override", _context), object);
    return;
  }
  const ComponentType* named = _source.store.Registry().FindComponent(target.component);
  if (named == nullptr) {
    _context.Fail("unknown component \"" + target.component + "\"" +
                  NameSuggester::Hint(target.component, _source.store.Registry().ComponentNames()));
    return;
  }
  // The named class may be a base class: the first component that matches takes the layer, and
  // later matches stay as they are. A type without a prototype cannot match.
  for (auto& component : object.components) {
    const core::Component* prototype = component.type->Prototype();
    if (prototype != nullptr && named->IsInstance(*prototype)) {
      // Goes behind the existing layers, so its values are read last. With scope 0 its references
      // start at this file's root, not at the instance's.
      component.layers.push_back({Share(value), FileText(), SharedText(_context.JsonPath()), 0});
      // Clears this copy's pointer only; the included template keeps its own result.
      component.checked.reset();  // it reads differently now
      return;
    }
  }
  const std::string where = target.objectPath.empty() ? "the root" : "\"" + target.objectPath + "\"";
  _context.Fail(where + " of template \"" + nested.Path() + "\" has no " + named->Name() + " component");
}

}  // namespace engine::assets
