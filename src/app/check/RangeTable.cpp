/*
 * Turns the field descriptions held by a type registry into one Markdown table. The two fields
 * shared by any object come first, then a row for each component or record field that has a range
 * or is required, ordered by owner. Rows are gathered as plain strings, and the table is written
 * from them at the end. The registry has to hold its types already, since none are registered
 * here.
 */
#include "app/check/RangeTable.h"

#include <algorithm>
#include <vector>

#include "engine/assets/ComponentType.h"
#include "engine/assets/TemplateParser.h"
#include "engine/assets/TypeRegistry.h"

namespace app::check {

namespace {

struct Row {
  std::string owner;
  std::string field;
  std::string allowed;
  std::string usual;
};

void AddRows(const std::string& owner, const std::vector<engine::assets::FieldInfo>& fields, std::vector<Row>& rows) {
  for (const auto& field : fields) {
    // A field with neither mark puts no rule on the content, so it gets no row.
    if (!field.range && !field.required) continue;
    Row row{owner, "`" + field.name + "`", "", ""};
    if (field.required) row.allowed = "required";
    if (field.range) {
      // A field that is both reads "required, " and then its range; with a range alone there is no
      // leading comma.
      row.allowed += (row.allowed.empty() ? "" : ", ") + field.range->AllowedText();
      row.usual = field.range->HasUsualRange() ? field.range->UsualText() : "";
    }
    rows.push_back(std::move(row));
  }
}

}  // namespace

std::string RangeTable::Markdown(const engine::assets::TypeRegistry& registry) {
  std::vector<Row> rows;
  rows.push_back({"any object", "`rotation`", engine::assets::TemplateParser::kRotationRange.AllowedText(),
                  engine::assets::TemplateParser::kRotationRange.UsualText()});
  rows.push_back({"any object", "`scale`", engine::assets::TemplateParser::kScaleRange.AllowedText(),
                  engine::assets::TemplateParser::kScaleRange.UsualText()});
  std::vector<Row> owned;
  for (const std::string& name : registry.ComponentNames())
    if (const auto* type = registry.FindComponent(name)) AddRows(name, type->Fields(), owned);
  for (const std::string& name : registry.RecordNames())
    if (const auto* record = registry.FindRecord(name)) AddRows(name, record->Fields(), owned);
  // This mixes components and records into one order by owner. Being stable, it keeps the fields
  // of one owner in the order its type lists them.
  std::stable_sort(owned.begin(), owned.end(), [](const Row& a, const Row& b) { return a.owner < b.owner; });
  rows.insert(rows.end(), owned.begin(), owned.end());

  std::string table = "| Class | Field | Allowed (else an error) | Usual (else a warning) |\n|---|---|---|---|\n";
  for (const Row& row : rows)
    table += "| " + row.owner + " | " + row.field + " | " + row.allowed + " | " + (row.usual.empty() ? "-" : row.usual) + " |\n";
  return table;
}

}  // namespace app::check
