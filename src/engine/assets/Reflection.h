#pragma once

// Editor-set fields: how components and records tell data files what they hold.
//
// Declare the fields once, in a public static DescribeFields (the header needs only
// FieldList.h; define it in the .cpp, which includes this file for the field kinds):
//
//   class Gate : public engine::core::Component {
//    public:
//     static void DescribeFields(engine::assets::FieldList<Gate>& f) {
//       f.Field("Length", &Gate::_length)                 // bool, int, float, std::string
//        .Field("color", &Gate::_color)                   // Vec2/Vec3 as [x, y, z]
//        .Field("tilt", &Gate::_tilt)                     // Quat as Euler degrees [x, y, z]
//        .Field("ease", &Gate::_ease)                     // Curve as [[time, value], ...]
//        .Field("kind", &Gate::_kind)                     // enum by name (TypeRegistry::AddEnum)
//        .Field("rewards", &Gate::_rewards)               // std::vector<T> of any kind
//        .Field("timing", &Gate::_timing)                 // a nested record (has DescribeFields)
//        .Field("label", &Gate::_label)                   // Handle<T>: "Label/Text#TextView"
//        .Field("config", &Gate::_config)                 // std::shared_ptr<const T>: "Configs/GameConfig"
//        .LayerMask("layerMask", &Gate::_layerMask)       // ["Ground", "Obstacles"]
//        .Layer("targetLayer", &Gate::_targetLayer);      // int layer as "Food"
//     }
//    private: ...
//   };
//   class BigGate : public Gate {  // a derived class lists its base's fields first
//     static void DescribeFields(engine::assets::FieldList<BigGate>& f) { f.Inherit<Gate>().Field(...); }
//   };
//
// Register every class that data files name, by an explicit call at start-up:
//
//   void RegisterLevelTypes(engine::assets::TypeRegistry& r) {
//     r.AddComponent<Gate>("Gate");
//     r.AddComponent<IScaleTrigger>("IScaleTrigger");   // interfaces/abstract: references and class tests only
//     r.AddRecord<SnakeConfig>("SnakeConfig");          // nested records and configuration assets
//     r.AddEnum<GateKind>("GateKind", {{"Width", GateKind::Width}, {"Length", GateKind::Length}});
//   }
//
// Layer names (for "layer" entries, LayerType fields and layer masks) live in
// TypeRegistry::Layers(): the built-in layers by default, renamed by the physics settings.
//
// References to objects ("Head/Sensors"), to components ("Head/Sensors#SnakeTriggers", or
// "Head/Sensors" for the first component of the handle's type) and the root ("." or "#Gate")
// are paths from the root of the template file that writes them. They are set before
// OnCreated, and a copy of a live tree (CopyObject) points them into the copy.

#include "engine/assets/CopyContext.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldList.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/WriteContext.h"
