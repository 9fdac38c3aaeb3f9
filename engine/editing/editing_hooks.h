#pragma once

// Hands the entity classes what they use of the geometry editing, which lives above them: the intersection
// finder of the block reference's snap. Called as the engine attaches, next to RegisterEntityKinds.
void RegisterEditingHooks();
