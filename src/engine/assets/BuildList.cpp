/*
 * Ties the "scenes" entry of the data file to its member.
 */
#include "engine/assets/BuildList.h"

#include "engine/assets/FieldCodec.h"

namespace engine::assets {

void BuildList::DescribeFields(FieldList<BuildList>& fields) { fields.Field("scenes", &BuildList::scenes); }

}  // namespace engine::assets
