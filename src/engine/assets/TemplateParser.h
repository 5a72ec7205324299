#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ReadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateNode.h"

namespace engine::assets {

// Turns a template file into its node list, expanding nested template instances and their
// overrides; then checks the result (Template::Check). The template file format is in
// docs/content.md.
class TemplateParser {
 public:
  // The ranges of every object's own "rotation" (Euler degrees) and "scale".
  static const FieldRange kRotationRange;
  static const FieldRange kScaleRange;

  explicit TemplateParser(AssetSource& source);

  std::shared_ptr<const Template> Parse(const nlohmann::json& document);

 private:
  class Members;

  int ParseObject(const nlohmann::json& entry, int parent);
  int ExpandInstance(const nlohmann::json& entry, int parent);
  void ReadPlacement(const Members& members, TemplateNode& node);
  void ReadContents(const Members& members, int node);  // its "components" and "children"
  void ReadComponents(const nlohmann::json& list, int node);
  void ReadChildren(const nlohmann::json& list, int node);
  void ReadOverrides(const nlohmann::json& overrides, int instanceRoot, const Template& nested);
  void ApplyOverride(const std::string& key, const nlohmann::json& value, int instanceRoot, const Template& nested);
  int AddNode(TemplateNode node, int parent);
  std::shared_ptr<const nlohmann::json> Share(const nlohmann::json& part) const;
  // The file being read, one text that all its components and layers share.
  const SharedText& FileText();
  static std::string DefaultName(const std::string& path);

  AssetSource& _source;
  ReadContext _context;
  std::vector<TemplateNode> _nodes;
  std::set<std::string> _brokenTemplates;
  SharedText _fileText;
  bool _sharesDocument = false;  // the document parsed is the source's shared one
};

}  // namespace engine::assets
