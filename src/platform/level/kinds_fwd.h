#pragma once
// For headers that declare a class's kind registration: static void RegisterKind(engine::level::Kinds&).

namespace engine::level {
class Kinds;
}  // namespace engine::level
