#pragma once

// Where the tests find the checkout's files and the libraries and programs built for them.
//
// The values live in one small source generated for each test program (vz_test_paths in
// tests/CMakeLists.txt), not in compile definitions: the test sources themselves then hold nothing of the
// checkout's location, so a clone in another folder compiles them to the same objects and takes them from
// the compiler cache. A test program that uses a path its build does not give it fails to link.

extern const char kVzTestSourceDir[];         // the checkout's top folder
extern const char kVzTestEngineLibrary[];     // the built engine library
extern const char kVzTestFrenchTexts[];       // the engine's French text table beside the program
extern const char kVzTestRectifyDriver[];     // the rectification program without a window
extern const char kVzTestPartialFreeimage[];  // a stand-in image library lacking most functions
extern const char kVzTestDxfPlugin[];         // the DXF plug-in
extern const char kVzTestTmvPlugin[];         // the Tolmar drawing plug-in
extern const char kVzTestIllusPlugin[];       // the Illustrator plug-in
extern const char kVzTestPlotrPlugin[];       // the HP-GL/2 plug-in
extern const char kVzTestPreviewPlugin[];     // a reader plug-in with a preview entry
extern const char kVzTestPluginDir[];         // the folder of the plug-in host tests' plug-ins
extern const char kVzTestEcwStandIn[];        // stand-in of the optional ECW reader library
extern const char kVzTestCameraStandIn[];     // stand-in of the optional camera grabber library

// Stand-in engine libraries: one with every export, and three lacking chosen ones.
extern const char kVzTestStandInComplete[];
extern const char kVzTestStandInLacks25[];
extern const char kVzTestStandInLacksFirst[];
extern const char kVzTestStandInLacksLast[];
