#pragma once

// The test responder as every GUI test finds it: installed, a modal window without a script fails the
// running test. A test that installs its own responder (or none) puts this one back when it ends.
void InstallDefaultTestResponder();
