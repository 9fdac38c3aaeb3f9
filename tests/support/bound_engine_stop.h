#pragma once

// For test programs that bind the engine library by name and start it once for the whole program: at the
// end of the program every start is matched, as a host does before it ends, so that the engine frees what
// it keeps for its run and a leak check at exit sees only what a test or the engine really lost. A test
// program registers it once: ::testing::AddGlobalTestEnvironment(new BoundEngineStop).

#include <gtest/gtest.h>

#include "api/vizenta_binding.h"

class BoundEngineStop : public ::testing::Environment {
public:
    void TearDown() override {
        if (!VzBinding().ghLibInst)
            return;
        // Each call takes one start back; the one that ends the engine answers 1. (Without a start every
        // call answers 0: the number of calls is bounded.)
        for (int i = 0; i < 1000; ++i)
            if (vzUninitialize(0) == 1)
                break;
    }
};
