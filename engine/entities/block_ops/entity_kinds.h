#pragma once
// The entity classes' registration with the drawing database. The database builds and reaches the concrete
// kinds only through what this hands it (the constructor by type the drawing reader and the creators use,
// and the other hooks of database/entity_create.h); the engine's start-up and every program that links the
// entity classes without the engine library call it once before the first drawing is made or read.
// Calling it again changes nothing.
void RegisterEntityKinds();
