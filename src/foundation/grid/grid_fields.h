#pragma once
// Grid sizes as editor fields of level files: a Vector2Int is written [x, y] in whole numbers.

#include "foundation/grid/grid_cell.h"
#include "platform/level/field_type.h"

template <>
struct engine::level::Codec<Vector2Int> {
    static FieldType Type() { return FieldType(FieldType::Tag::IntVector2); }
    static Json Write(const Kinds&, Vector2Int v) { return Json::array({v.x, v.y}); }
    static void Read(const Kinds&, const Json& j, Vector2Int& v, const Resolver&) {
        v.x = j.at(0).get<int>();
        v.y = j.at(1).get<int>();
    }
};
