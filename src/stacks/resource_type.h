#pragma once
// The kind of a raw resource item; each machine input takes one kind, each worker kind serves one.

enum class ResourceType { Cotton = 0, Wool = 1, Iron = 2 };
